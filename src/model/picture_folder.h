#pragma once
// Where the picture files named by labels and databases are found, and how
// they are read: the folder rule of the program settings (`WhereGraphics`:
// 0 the name's own folder, 1 the label file's folder, 2 `GraphicsPath`) and
// the empty picture "pusty.bmp" that stands in for a missing file.
#include <QImage>
#include <QString>

inline constexpr const char* kEmptyPictureName = "pusty.bmp";

// The full path the rule gives for `name`; `labelFileName` is the path of
// the label that names the picture (empty for a label never saved).
QString PictureFilePath(const QString& name, const QString& labelFileName);

struct LoadedPicture {
    QImage image;          // as read, any depth
    QString path;          // the file the rule pointed at
    bool substituted = false;  // the empty picture was read instead
};

// Reads the picture the rule points at. A file that is missing or cannot
// be read is replaced by "pusty.bmp" from the same folder, or by the one
// shipped with the program; the operator is told which file was missing.
// Any format the image readers know is accepted; a name whose own file is
// missing is also tried with the extension ".bmp".
LoadedPicture LoadPictureImage(const QString& name, const QString& labelFileName);
