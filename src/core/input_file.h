#pragma once
// Files the operator names (a label, a parameter file, a data file) are
// looked at before a byte of them is read: a device such as /dev/zero would
// be read until memory runs out, a FIFO nobody writes to would block the
// program for ever, and a file far larger than any real one of its kind is
// refused before it is loaded.
#include <QByteArray>
#include <QString>

// Checks that `path` is a regular file of at most `maxBytes` bytes. False,
// with the reason in `error` (without the path), otherwise. Opening never
// blocks.
bool CheckInputFile(const QString& path, qint64 maxBytes, QString* error);

// The same checks, then the whole file, read through the same handle so
// that what was checked is what is read.
bool ReadInputFile(const QString& path, qint64 maxBytes, QByteArray* bytes, QString* error);
