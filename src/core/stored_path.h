#pragma once
// Paths as labels, settings and tables store them. Labels made on Windows
// separate folders with '\', ours with '/': both count everywhere.
#include <QString>

// The last part of a path.
QString FileNamePart(const QString& path);
// The folder part, separator included; empty for a bare name.
QString FolderPart(const QString& path);
// The folder with a separator at its end.
QString WithSeparator(const QString& folder);
// The upper-cased extension of the file name part ("" without one).
QString UpperExtension(const QString& path);
