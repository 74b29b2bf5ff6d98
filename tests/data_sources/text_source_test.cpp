// Delimited text: the delimiter from the header line, quoting, line breaks
// inside quotes, and both text encodings.
#include "core/code_page.h"
#include "core/errors.h"
#include "data/dataset_factory.h"
#include "data/delimited_reader.h"
#include "data/text_dataset.h"
#include "data_files.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QStringList Column(Dataset& ds, const QString& field)
{
    QStringList out;
    for (ds.first(); !ds.eof(); ds.next())
        out << (ds.isNull(field) ? QStringLiteral("<null>") : ds.text(field));
    return out;
}

TEST(TextSource, DelimiterComesFromTheHeaderLine)
{
    struct Case {
        const char* header;
        char expected;
    } const cases[] = {
        {"a,b,c", ','},
        {"a;b;c", ';'},
        {"a\tb\tc", '\t'},
        {"\"x;y\",b,c", ','},    // a semicolon inside quotes does not count
        {"a;b,c;d", ';'},        // the most frequent wins
        {"a\tb;c", '\t'},        // tab wins a tie
        {"a;b,c", ';'},          // semicolon wins a tie over comma
        {"single", ','},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetectDelimiter(QString::fromLatin1(c.header)), QLatin1Char(c.expected)) << c.header;
}

TEST(TextSource, QuotedFieldsKeepDelimitersQuotesAndLineBreaks)
{
    const QString text = QStringLiteral(
        "Kod;Opis;Uwagi\r\n"
        "1;\"Śruba; M6\";\"cytat \"\"wewnątrz\"\"\"\r\n"
        "2;\"dwie\r\nlinie\";\n"
        "\n"                     // a blank line is no record
        "3;\"\";krótka\n"
        "4\n"                    // a short line: missing fields are null
        "5;ostatnia;bez końca linii");
    TextDataset ds(QStringLiteral("t.txt"), text);
    EXPECT_EQ(ds.delimiter(), QLatin1Char(';'));
    EXPECT_EQ(ds.fieldNames(), (QStringList{"Kod", "Opis", "Uwagi"}));
    EXPECT_EQ(ds.recordCount(), 5);
    EXPECT_EQ(Column(ds, QStringLiteral("Opis")),
              (QStringList{"Śruba; M6", "dwie\r\nlinie", "<null>", "<null>", "ostatnia"}));
    EXPECT_EQ(Column(ds, QStringLiteral("Uwagi")),
              (QStringList{"cytat \"wewnątrz\"", "<null>", "krótka", "<null>", "bez końca linii"}));
}

TEST(TextSource, ReadsUtf8WithOrWithoutMarkAndWindows1250)
{
    QTemporaryDir dir;
    const QString body = QStringLiteral("Nazwa,Ilość\nŻółta łódź,3\nĆma,4\n");
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"utf8.txt", body.toUtf8()},
        {"bom.txt", QByteArray("\xEF\xBB\xBF") + body.toUtf8()},
        {"cp1250.txt", ToCp1250(body)},
    };
    for (const auto& f : files) {
        const QString path = dir.filePath(QString::fromLatin1(f.name));
        WriteFile(path, f.bytes);
        auto ds = OpenDataset(path);
        EXPECT_EQ(ds->fieldNames(), (QStringList{"Nazwa", "Ilość"})) << f.name;
        EXPECT_EQ(Column(*ds, QStringLiteral("Nazwa")), (QStringList{"Żółta łódź", "Ćma"})) << f.name;
        EXPECT_EQ(ds->tableName(), QString::fromLatin1(f.name));
    }
}

TEST(TextSource, HeaderOnlyAndEmptyFilesHaveNoRecords)
{
    for (const QString& text : {QStringLiteral("a;b\r\n"), QString()}) {
        TextDataset ds(QStringLiteral("t.txt"), text);
        EXPECT_EQ(ds.recordCount(), 0);
        EXPECT_TRUE(ds.eof());
        EXPECT_EQ(ds.recNo(), 0);
        ds.next();
        ds.moveBy(-3);
        EXPECT_TRUE(ds.eof());
        if (!text.isEmpty())
            EXPECT_FALSE(ds.locate(QStringLiteral("a"), QStringLiteral("x"), LocateMode::Exact));
        else
            EXPECT_TRUE(ds.fieldNames().isEmpty());
    }
}

TEST(TextSource, AnUnclosedQuoteRunsToTheEndWithoutReadingPastIt)
{
    TextDataset ds(QStringLiteral("t.txt"), QStringLiteral("a,b\n1,\"open\n2,3"));
    ASSERT_EQ(ds.recordCount(), 1);
    ds.first();
    EXPECT_EQ(ds.text(QStringLiteral("b")), QStringLiteral("open\n2,3"));
}


// The file is read through a buffer of 64 KiB; these records and
// characters straddle its edges.
constexpr int kBuffer = 64 * 1024;

TEST(TextSource, ARecordLargerThanTheReadBufferReadsWholeAgainAfterAMoveBack)
{
    QString big;
    for (int i = 0; big.size() < 3 * kBuffer; ++i)
        big += QStringLiteral("linia %1; \"cytat\", koniec\r\n").arg(i);
    QString quoted = big;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("duzy.txt"));
    WriteFile(path, QStringLiteral("a;b\n1;\"%1\"\n2;po\n").arg(quoted).toUtf8());
    auto ds = OpenDataset(path);
    ASSERT_EQ(ds->recordCount(), 2);
    ds->first();
    ds->next();
    EXPECT_EQ(ds->text(QStringLiteral("b")), QStringLiteral("po"));
    ds->moveBy(-1);
    EXPECT_EQ(ds->text(QStringLiteral("b")), big);
}

TEST(TextSource, TheWholeFileDecidesItsEncoding)
{
    QTemporaryDir dir;
    // UTF-8 whose first Polish letter is cut by the buffer's edge.
    QByteArray utf8 = "Nazwa\n";
    utf8 += QByteArray(kBuffer - utf8.size() - 1, 'x') + QStringLiteral("ż\n").toUtf8();
    // Windows-1250 whose first records would pass for UTF-8 ("\xC5\xBC" is
    // "ż" there, "ĹĽ" here); one byte far on settles it.
    QByteArray cp1250 = "Nazwa\n\xC5\xBC\n" + QByteArray(3 * kBuffer, 'y') + "\n\xB3\n";
    const struct {
        const char* name;
        QByteArray bytes;
        QString first;
        QString last;
    } cases[] = {
        {"utf8.txt", utf8, QString(kBuffer - 7, QLatin1Char('x')) + QStringLiteral("ż"), QString()},
        {"cp1250.txt", cp1250, QStringLiteral("ĹĽ"), QStringLiteral("ł")},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        WriteFile(path, c.bytes);
        auto ds = OpenDataset(path);
        ds->first();
        EXPECT_EQ(ds->text(QStringLiteral("Nazwa")), c.first) << c.name;
        if (!c.last.isEmpty()) {
            ds->moveBy(int(ds->recordCount()));
            EXPECT_EQ(ds->text(QStringLiteral("Nazwa")), c.last) << c.name;
        }
    }
}

TEST(TextSource, Utf8IsJudgedTheSameInPiecesOfAnySize)
{
    const QByteArray valid = QStringLiteral("zażółć gęślą jaźń € 😀").toUtf8();
    const QByteArray cut = valid.left(valid.size() - 1);              // the last character unfinished
    const QByteArray stray = QByteArray("ab\x80") + valid;            // a lone continuation byte
    const QByteArray overlong = QByteArray("\xC0\xAF") + valid;       // "/" in two bytes
    const struct {
        QByteArray bytes;
        bool valid;
    } cases[] = {{valid, true}, {cut, false}, {stray, false}, {overlong, false}};
    for (const auto& c : cases) {
        for (qsizetype piece = 1; piece <= c.bytes.size(); ++piece) {
            Utf8Check check;
            for (qsizetype at = 0; at < c.bytes.size(); at += piece)
                check.feed(c.bytes.constData() + at, std::min(piece, c.bytes.size() - at));
            EXPECT_EQ(check.valid(), c.valid) << c.bytes.toHex().toStdString() << " in pieces of " << piece;
        }
    }
}

TEST(TextSource, AFileCutShortWhileOpenIsReportedNotMisread)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("znika.txt"));
    QByteArray text = "n;t\n";
    for (int i = 1; text.size() < 2 * kBuffer; ++i)
        text += QByteArray::number(i) + ";w" + QByteArray::number(i) + "\n";
    WriteFile(path, text);
    auto ds = OpenDataset(path);
    ds->first();
    EXPECT_EQ(ds->text(QStringLiteral("t")), QStringLiteral("w1"));
    QFile::resize(path, 100);
    ds->moveBy(int(ds->recordCount()) - 10);
    EXPECT_THROW(ds->text(QStringLiteral("t")), TagoraError);
}

}  // namespace
