#pragma once
// Replacing a file so that nothing is lost: the new bytes go to a temporary
// file beside the old one, every write and the flush to disk are checked,
// and only then is the old file replaced. A full disk, a read-only folder or
// a failing device leaves the old file exactly as it was.
#include <QByteArray>
#include <QString>

// False, with the reason in `error`, when the file could not be replaced;
// the target is then untouched and no temporary file is left behind. A
// target that exists but is not a regular file (a device, a FIFO, a folder)
// is refused rather than replaced by a plain file.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error);
