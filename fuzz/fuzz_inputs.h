#pragma once
// What the fuzz targets of files other than labels share: the input as a
// file of a given name in a private folder (most readers take a path), and
// a walk over a whole table as the print loops and the browse window make
// it.
#include "core/errors.h"
#include "data/dataset.h"
#include "fuzz_setup.h"

#include <QDir>
#include <QFile>

inline QString FuzzFile(const QString& name, const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}

// Every field of every record, a move back past the start and a search.
inline void WalkTable(Dataset& table)
{
    const int fields = int(table.fieldNames().size());
    for (table.first(); !table.eof(); table.next())
        for (int i = 0; i < fields; ++i)
            (void)FieldText(table.valueAt(i));
    table.moveBy(-1000);
    if (fields > 0)
        table.locate(table.fieldNames().first(), QStringLiteral("x"), LocateMode::CaseInsensitivePrefix);
}

// The label with every kind of object, for the targets that apply values.
inline QString EveryKindLabelPath()
{
    return QStringLiteral(TAGORA_SOURCE_DIR "/fuzz/corpus/label_record/every_kind.tgl");
}
