#pragma once
// What the label window does with files, without the window: open, import,
// save, save as and the question before closing. Nothing here loses a
// label: a save writes a temporary file beside the old one and replaces it
// only once every byte is on disk.
#include "core/atomic_file.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TLabel;

// The largest label file that is read: far beyond any real label, pictures
// stored inside included, and small enough to load without harm.
constexpr qint64 kMaxLabelFileBytes = 64 * 1024 * 1024;

// Index of the open label with the same file name (folder ignored, any
// letter case), or -1.
int FindOpenLabel(const std::vector<const TLabel*>& openLabels, const QString& path);

// Reads a label file: XML for ".XML" names, the record format otherwise.
// A missing file gives strFileNotFound; a file that cannot be read (not a
// regular file, larger than kMaxLabelFileBytes) is reported. Null in both
// cases.
std::unique_ptr<TLabel> OpenLabelFile(const QString& path);

// Reads a version-0 file as a new, changed and never saved label named
// strTempLabel + running number + ".tgl" in the program folder.
// `newLabelCounter` is the window's running number of new labels.
std::unique_ptr<TLabel> ImportLabelFile(const QString& path, int& newLabelCounter);

enum class SaveResult { Saved, NeedsName, Failed };

// Writes the label to its own file (XML for ".XML" names). NeedsName when
// the label was never saved or is read-only: the caller asks for a name
// and calls SaveLabelAs. A failure is reported and leaves the label
// modified and the old file as it was.
SaveResult SaveLabel(TLabel& label);
// The chosen name with its extension replaced by ".tgl", record format.
bool SaveLabelAs(TLabel& label, const QString& chosenPath);
// The name SaveLabelAs would write to.
QString SaveAsPath(const QString& chosenPath);

// The question before a label window closes. True when it may close.
// `chooseSaveAsPath` shows the save dialog and returns the chosen path,
// empty when cancelled.
bool LabelCloseQuery(TLabel& label, const std::function<QString()>& chooseSaveAsPath);
