// Delimited text: the delimiter from the header line, quoting, line breaks
// inside quotes, and both text encodings.
#include "core/code_page.h"
#include "data/dataset_factory.h"
#include "data/text_dataset.h"
#include "data_files.h"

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

}  // namespace
