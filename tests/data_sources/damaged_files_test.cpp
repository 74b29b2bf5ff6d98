// Damaged files: a table whose bytes were changed at random either opens
// and reads, or is refused with a message; it never brings the program
// down or reads outside the file.
#include "core/errors.h"
#include "data/dataset_factory.h"
#include "data_files.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

namespace {

void ReadAll(const QString& path)
{
    try {
        auto ds = OpenDataset(path);
        const int fields = int(ds->fieldNames().size());
        for (ds->first(); !ds->eof(); ds->next())
            for (int i = 0; i < fields; ++i)
                FieldText(ds->valueAt(i));
        ds->moveBy(-1000);
        ds->locate(ds->fieldNames().value(0), QStringLiteral("x"), LocateMode::CaseInsensitivePrefix);
    } catch (const TagoraError&) {
        // refused with a message: fine
    }
}

void Mutate(const QString& original, const QString& target, std::mt19937& rng)
{
    QFile in(original);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray bytes = in.readAll();
    const int changes = 1 + int(rng() % 8);
    for (int k = 0; k < changes; ++k) {
        const qsizetype at = qsizetype(rng() % quint32(bytes.size()));
        bytes[at] = char(rng() & 0xFF);
    }
    if (rng() % 4 == 0)
        bytes.truncate(qsizetype(rng() % quint32(bytes.size())));
    WriteFile(target, bytes);
}

TEST(DamagedFiles, DbaseTextAndMemoTables)
{
    QTemporaryDir dir;
    Rows rows;
    for (int i = 0; i < 20; ++i)
        rows.push_back({i, QStringLiteral("Zażółć %1").arg(i), 1.5 * i, QStringLiteral("2024010%1").arg(i % 9 + 1)});
    const QString dbf = dir.filePath(QStringLiteral("wzor.dbf"));
    MakeDbf(dbf, {{"N", 'N', 4, 0}, {"T", 'C', 20, 0}, {"C", 'N', 8, 2}, {"D", 'D', 8, 0}}, rows);
    const QString txt = dir.filePath(QStringLiteral("wzor.txt"));
    WriteFile(txt, "a;\"b\";c\r\n1;\"x;\"\"y\"\"\r\nz\";3\r\n2;;\r\n\"\";\"\";\"\r\n");

    std::mt19937 rng(12345);
    for (int round = 0; round < 300; ++round) {
        const bool table = round % 2 == 0;
        const QString target = dir.filePath(table ? QStringLiteral("zly.dbf") : QStringLiteral("zly.txt"));
        Mutate(table ? dbf : txt, target, rng);
        ReadAll(target);
    }
}

}  // namespace
