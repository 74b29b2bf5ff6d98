// dBASE and FoxPro tables: Polish text in the code page the header names,
// deleted records, and the FoxPro binary field types.
#include "core/code_page.h"
#include "core/errors.h"
#include "data/dataset_factory.h"
#include "data_files.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

TEST(DbaseSource, PolishTextInTheHeadersCodePage)
{
    QTemporaryDir dir;
    const QStringList names = {QStringLiteral("Zażółć gęślą jaźń"), QStringLiteral("ŁÓDŹ"), QString()};
    for (const QString& page : {QStringLiteral("LDID/200"), QStringLiteral("LDID/100")}) {
        const QString path = dir.filePath(page.mid(5) + QStringLiteral(".dbf"));
        Rows rows;
        for (int i = 0; i < names.size(); ++i)
            rows.push_back({i + 1, names[i], QStringLiteral("2023121%1").arg(i), i % 2 == 0});
        MakeDbf(path, {{"NR", 'N', 4, 0}, {"NAZWA", 'C', 30, 0}, {"DATA", 'D', 8, 0}, {"OK", 'L', 1, 0}}, rows, page);
        auto ds = OpenDataset(path);
        EXPECT_EQ(ds->tableName(), QFileInfo(path).fileName());
        EXPECT_EQ(ds->fieldNames(), (QStringList{"NR", "NAZWA", "DATA", "OK"}));
        QStringList seen;
        for (ds->first(); !ds->eof(); ds->next())
            seen << ds->text(QStringLiteral("NAZWA"));
        EXPECT_EQ(seen, names) << page.toStdString();
        ds->first();
        EXPECT_EQ(ds->value(QStringLiteral("DATA")).toDate(), QDate(2023, 12, 10));
        EXPECT_EQ(ds->text(QStringLiteral("OK")), QStringLiteral("True"));
        EXPECT_EQ(ds->integer(QStringLiteral("NR")), 1);
    }
}

TEST(DbaseSource, DeletedRecordsAreSkippedEverywhere)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.dbf"));
    Rows rows;
    for (int i = 0; i < 6; ++i)
        rows.push_back({i});
    MakeDbf(path, {{"N", 'N', 3, 0}}, rows, QStringLiteral("LDID/200"), {0, 3});
    auto ds = OpenDataset(path);
    EXPECT_EQ(ds->recordCount(), 4);
    QStringList seen;
    for (ds->first(); !ds->eof(); ds->next())
        seen << ds->text(QStringLiteral("N"));
    EXPECT_EQ(seen, (QStringList{"1", "2", "4", "5"}));
    ds->first();
    ds->moveBy(2);
    EXPECT_EQ(ds->text(QStringLiteral("N")), QStringLiteral("4"));
}

// A Visual FoxPro table as that program writes it: version byte 0x30, the
// 263-byte back link after the field list, binary integer, currency, double
// and date-time fields.
QByteArray FoxProTable()
{
    struct F {
        const char* name;
        char type;
        int width;
        int decimals;
    } const fields[] = {{"NAZWA", 'C', 12, 0}, {"ILOSC", 'I', 4, 0}, {"CENA", 'Y', 8, 4}, {"WAGA", 'B', 8, 2},
                        {"CZAS", 'T', 8, 0},   {"DATA", 'D', 8, 0},  {"OK", 'L', 1, 0},
                        {"_NullFlags", '0', 1, 0}};
    const int nFields = int(std::size(fields));
    const int headerLength = 32 + 32 * nFields + 1 + 263;
    int recordLength = 1;
    for (const F& f : fields)
        recordLength += f.width;
    QByteArray out(headerLength, '\0');
    out[0] = char(0x30);
    out[1] = char(124);
    out[2] = 5;
    out[3] = 17;
    qToLittleEndian<qint32>(2, out.data() + 4);
    qToLittleEndian<qint16>(qint16(headerLength), out.data() + 8);
    qToLittleEndian<qint16>(qint16(recordLength), out.data() + 10);
    out[29] = char(0xC8);
    int displacement = 1;
    for (int i = 0; i < nFields; ++i) {
        char* d = out.data() + 32 + 32 * i;
        qstrncpy(d, fields[i].name, 11);
        d[11] = fields[i].type;
        qToLittleEndian<qint32>(displacement, d + 12);
        d[16] = char(fields[i].width);
        d[17] = char(fields[i].decimals);
        displacement += fields[i].width;
    }
    out[32 + 32 * nFields] = 0x0D;

    auto record = [&](const QString& name, qint32 qty, qint64 priceTimes10000, double weight, qint32 julian, qint32 ms,
                      const char* date, char ok) {
        QByteArray r(recordLength, ' ');
        char* p = r.data() + 1;
        const QByteArray n = ToCp1250(name).leftJustified(12, ' ');
        memcpy(p, n.constData(), 12);
        p += 12;
        qToLittleEndian(qty, p);
        p += 4;
        qToLittleEndian(priceTimes10000, p);
        p += 8;
        memcpy(p, &weight, 8);
        p += 8;
        qToLittleEndian(julian, p);
        qToLittleEndian(ms, p + 4);
        p += 8;
        memcpy(p, date, 8);
        p += 8;
        *p = ok;
        p[1] = '\0';  // null flags
        return r;
    };
    const qint32 day = qint32(QDate(2024, 3, 1).toJulianDay());
    out += record(QStringLiteral("Kiełbasa"), 12, 123450, 0.75, day, (13 * 3600 + 5 * 60 + 9) * 1000, "20240301", 'T');
    out += record(QStringLiteral("Łosoś"), -3, 0, 2.5, 0, 0, "        ", '?');
    out += char(0x1A);
    return out;
}

TEST(DbaseSource, FoxProTableWithBinaryFields)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fox.dbf"));
    WriteFile(path, FoxProTable());
    auto ds = OpenDataset(path);
    EXPECT_EQ(ds->fieldNames(), (QStringList{"NAZWA", "ILOSC", "CENA", "WAGA", "CZAS", "DATA", "OK"}));
    ASSERT_EQ(ds->recordCount(), 2);
    ds->first();
    EXPECT_EQ(ds->text(QStringLiteral("NAZWA")), QStringLiteral("Kiełbasa"));
    EXPECT_EQ(ds->integer(QStringLiteral("ILOSC")), 12);
    EXPECT_EQ(ds->text(QStringLiteral("CENA")), QStringLiteral("12.345"));
    EXPECT_EQ(ds->text(QStringLiteral("WAGA")), QStringLiteral("0.75"));
    EXPECT_EQ(ds->text(QStringLiteral("CZAS")), QStringLiteral("2024-03-01 13:05:09"));
    EXPECT_EQ(ds->text(QStringLiteral("DATA")), QStringLiteral("2024-03-01"));
    EXPECT_EQ(ds->text(QStringLiteral("OK")), QStringLiteral("True"));
    ds->next();
    EXPECT_EQ(ds->text(QStringLiteral("NAZWA")), QStringLiteral("Łosoś"));
    EXPECT_EQ(ds->integer(QStringLiteral("ILOSC")), -3);
    EXPECT_TRUE(ds->isNull(QStringLiteral("CZAS")));
    EXPECT_TRUE(ds->isNull(QStringLiteral("DATA")));
    EXPECT_TRUE(ds->isNull(QStringLiteral("OK")));
}

// A table with a character and a memo field, by hand: `version` 0x30
// (Visual FoxPro, 4-byte binary block numbers) or 0x83 (dBASE III, block
// numbers as 10 digits).
QByteArray MemoTable(uint8_t version, const std::vector<uint32_t>& blocks)
{
    const bool fox = version == 0x30;
    const int memoWidth = fox ? 4 : 10;
    const int headerLength = 32 + 2 * 32 + 1 + (fox ? 263 : 0);
    const int recordLength = 1 + 8 + memoWidth;
    QByteArray out(headerLength, '\0');
    out[0] = char(version);
    qToLittleEndian<qint32>(qint32(blocks.size()), out.data() + 4);
    qToLittleEndian<qint16>(qint16(headerLength), out.data() + 8);
    qToLittleEndian<qint16>(qint16(recordLength), out.data() + 10);
    out[29] = char(0xC8);
    char* f = out.data() + 32;
    qstrncpy(f, "NAZWA", 11);
    f[11] = 'C';
    f[16] = 8;
    f += 32;
    qstrncpy(f, "OPIS", 11);
    f[11] = 'M';
    f[16] = char(memoWidth);
    out[32 + 64] = 0x0D;
    for (size_t i = 0; i < blocks.size(); ++i) {
        QByteArray r = " " + QByteArray("wiersz") + QByteArray::number(int(i)).leftJustified(2, ' ');
        if (fox) {
            char b[4];
            qToLittleEndian<quint32>(blocks[i], b);
            r += QByteArray(b, 4);
        } else {
            r += blocks[i] ? QByteArray::number(blocks[i]).rightJustified(10, ' ') : QByteArray(10, ' ');
        }
        out += r;
    }
    out += char(0x1A);
    return out;
}

TEST(DbaseSource, MemoFieldsOfFoxProAndDbase)
{
    QTemporaryDir dir;
    const QByteArray first = ToCp1250(QStringLiteral("Długi opis\r\nw dwóch liniach"));
    const QByteArray second = ToCp1250(QStringLiteral("Żółty"));

    // FoxPro: 64-byte blocks, each memo a type and a big-endian length.
    QByteArray fpt(512, '\0');
    qToBigEndian<quint16>(64, fpt.data() + 6);
    auto foxMemo = [&](const QByteArray& text) {
        const uint32_t block = uint32_t(fpt.size() / 64);
        QByteArray b(8, '\0');
        qToBigEndian<quint32>(1, b.data());
        qToBigEndian<quint32>(quint32(text.size()), b.data() + 4);
        b += text;
        b.append((64 - b.size() % 64) % 64, '\0');
        fpt += b;
        return block;
    };
    const uint32_t f1 = foxMemo(first), f2 = foxMemo(second);
    WriteFile(dir.filePath(QStringLiteral("fox.dbf")), MemoTable(0x30, {f1, 0, f2}));
    WriteFile(dir.filePath(QStringLiteral("FOX.FPT")), fpt);  // any letter case

    // dBASE III: 512-byte blocks, text ended by 0x1A.
    QByteArray dbt(512, '\0');
    auto dbaseMemo = [&](const QByteArray& text) {
        const uint32_t block = uint32_t(dbt.size() / 512);
        QByteArray b = text + "\x1A\x1A";
        b.append((512 - b.size() % 512) % 512, '\0');
        dbt += b;
        return block;
    };
    const uint32_t d1 = dbaseMemo(first), d2 = dbaseMemo(second);
    WriteFile(dir.filePath(QStringLiteral("stary.dbf")), MemoTable(0x83, {d1, 0, d2}));
    WriteFile(dir.filePath(QStringLiteral("stary.dbt")), dbt);

    for (const char* name : {"fox.dbf", "stary.dbf"}) {
        auto ds = OpenDataset(dir.filePath(QString::fromLatin1(name)));
        ASSERT_EQ(ds->recordCount(), 3) << name;
        ds->first();
        EXPECT_EQ(ds->text(QStringLiteral("OPIS")), QStringLiteral("Długi opis\r\nw dwóch liniach")) << name;
        ds->next();
        EXPECT_TRUE(ds->isNull(QStringLiteral("OPIS"))) << name;
        ds->next();
        EXPECT_EQ(ds->text(QStringLiteral("OPIS")), QStringLiteral("Żółty")) << name;
        EXPECT_EQ(ds->text(QStringLiteral("NAZWA")), QStringLiteral("wiersz2")) << name;
    }

    // Without its memo file the table still opens; memos read as null.
    QFile::remove(dir.filePath(QStringLiteral("stary.dbt")));
    auto ds = OpenDataset(dir.filePath(QStringLiteral("stary.dbf")));
    ds->first();
    EXPECT_TRUE(ds->isNull(QStringLiteral("OPIS")));
}

TEST(DbaseSource, ACopyCutShortGivesTheRecordsItHolds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut.dbf"));
    Rows rows;
    for (int i = 0; i < 5; ++i)
        rows.push_back({i, QStringLiteral("wiersz %1").arg(i)});
    MakeDbf(path, {{"N", 'N', 3, 0}, {"T", 'C', 12, 0}}, rows);
    const int recordLength = 1 + 3 + 12;
    QFile f(path);
    const qint64 header = f.size() - 5 * recordLength - 1;  // one end-of-file mark after the records
    ASSERT_TRUE(f.resize(header + 3 * recordLength + recordLength / 2));
    auto ds = OpenDataset(path);
    EXPECT_EQ(ds->recordCount(), 3);
    QStringList seen;
    for (ds->first(); !ds->eof(); ds->next())
        seen << ds->text(QStringLiteral("T"));
    EXPECT_EQ(seen, (QStringList{"wiersz 0", "wiersz 1", "wiersz 2"}));
}

TEST(DbaseSource, NotATableIsAnError)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zly.dbf"));
    WriteFile(path, QByteArray("garbage"));
    EXPECT_THROW(OpenDataset(path), TagoraError);
    EXPECT_THROW(OpenDataset(dir.filePath(QStringLiteral("brak.dbf"))), TagoraError);
}

}  // namespace
