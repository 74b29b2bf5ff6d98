// The same small table in every file kind the program reads must behave the
// same in a record loop: values, nulls, navigation, bookmarks and locate.
#include "core/code_page.h"
#include "core/errors.h"
#include "data/dataset_factory.h"
#include "data_files.h"
#include "support/test_env.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <functional>

namespace {

const QStringList kNames = {QStringLiteral("Żółw"), QStringLiteral("abc"), QStringLiteral("ABX"),
                            QStringLiteral("Ąbc"), QStringLiteral("zeta")};

Rows PeopleRows()
{
    return {{1, kNames[0], 12.5}, {2, kNames[1], QVariant()}, {3, kNames[2], 3.0}, {4, kNames[3], 7.25}, {5, kNames[4], 0.0}};
}

struct Backend {
    const char* name;
    // Writes a table of Kod (integer), Nazwa (text) and Cena (number) with
    // `rows` into `dir` and returns what OpenDataset is given.
    std::function<QString(const QString& dir, const Rows& rows)> make;
};

void PrintTo(const Backend& backend, std::ostream* os)
{
    *os << backend.name;
}

// A blank line every so many records: blank lines are no records.
constexpr int kBlankLineEvery = 37;

QString MakeCsv(const QString& dir, const Rows& rows, const char* delimiter, bool cp1250)
{
    QString text = QStringLiteral("Kod%1Nazwa%1Cena\r\n").arg(QLatin1String(delimiter));
    int written = 0;
    for (const auto& row : rows) {
        QString name = row[1].toString();
        name.replace(QLatin1String("\""), QLatin1String("\"\""));
        text += QStringLiteral("%2%1\"%3\"%1%4\r\n")
                    .arg(QLatin1String(delimiter), row[0].toString(), name,
                         row[2].isNull() ? QString() : row[2].toString());
        if (++written % kBlankLineEvery == 0)
            text += QStringLiteral("\r\n");
    }
    const QString path = dir + QStringLiteral("/ludzie.txt");
    WriteFile(path, cp1250 ? ToCp1250(text) : text.toUtf8());
    return path;
}

QString MakeWorkbook(const QString& dir, const Rows& rows)
{
    QJsonArray table;
    for (const auto& row : rows) {
        QJsonArray cells;
        for (const QVariant& v : row)
            cells.append(QJsonValue::fromVariant(v));
        table.append(cells);
    }
    const QString path = dir + QStringLiteral("/ludzie.xls");
    MakeXls(path, QStringLiteral(
                      "import base64, json\n"
                      "ws = wb.add_sheet('Arkusz1')\n"
                      "rows = [['Kod','Nazwa','Cena']] + json.loads(base64.b64decode('%1').decode('utf-8'))\n"
                      "for r, row in enumerate(rows):\n"
                      "    for c, v in enumerate(row):\n"
                      "        if v is not None: ws.write(r, c, v)\n")
                      .arg(QString::fromLatin1(QJsonDocument(table).toJson(QJsonDocument::Compact).toBase64())));
    return path;
}

const QStringList kSqlColumns = {"Kod INTEGER", "Nazwa TEXT", "Cena REAL"};

const Backend kBackends[] = {
    {"sqlite", [](const QString& dir, const Rows& rows) {
         const QString path = dir + QStringLiteral("/ludzie.dat");
         MakeSqliteTable(path, QStringLiteral("ludzie"), kSqlColumns, rows);
         return path;
     }},
    {"csv-semicolon-utf8", [](const QString& dir, const Rows& rows) { return MakeCsv(dir, rows, ";", false); }},
    {"csv-comma-cp1250", [](const QString& dir, const Rows& rows) { return MakeCsv(dir, rows, ",", true); }},
    {"csv-tab-utf8", [](const QString& dir, const Rows& rows) { return MakeCsv(dir, rows, "\t", false); }},
    {"dbf", [](const QString& dir, const Rows& rows) {
         const QString path = dir + QStringLiteral("/ludzie.dbf");
         MakeDbf(path, {{"Kod", 'N', 5, 0}, {"Nazwa", 'C', 30, 0}, {"Cena", 'N', 8, 2}}, rows);
         return path;
     }},
    {"xls", MakeWorkbook},
    {"odbc", [](const QString& dir, const Rows& rows) {
         const QString driver = RegisterSqliteOdbcDriver(dir);
         if (driver.isEmpty())
             return QString();
         const QString path = dir + QStringLiteral("/ludzie.sqlite");
         MakeSqliteTable(path, QStringLiteral("ludzie"), kSqlColumns, rows);
         return QStringLiteral("Driver={%1};Database=%2;").arg(driver, path);
     }},
};

class BackendConformance : public ::testing::TestWithParam<Backend> {
protected:
    std::unique_ptr<Dataset> Open(const Rows& rows)
    {
        const QString source = GetParam().make(dir.path(), rows);
        if (source.isEmpty())
            return nullptr;
        const QString table = GetParam().name == std::string("odbc") ? QStringLiteral("ludzie")
                              : GetParam().name == std::string("xls")  ? QStringLiteral("Arkusz1$")
                                                                        : QString();
        return OpenDataset(source, table);
    }

    QTemporaryDir dir;
};

TEST_P(BackendConformance, RecordLoopValuesNavigationBookmarksAndLocate)
{
    std::unique_ptr<Dataset> ds = Open(PeopleRows());
    ASSERT_TRUE(ds) << "backend fixture could not be made";

    EXPECT_EQ(ds->fieldNames(), (QStringList{"Kod", "Nazwa", "Cena"}));
    EXPECT_EQ(ds->recordCount(), 5);
    EXPECT_TRUE(ds->hasField(QStringLiteral("NAZWA")));
    EXPECT_FALSE(ds->hasField(QStringLiteral("Nazw")));

    // The loop of every record print.
    QStringList seen;
    int64_t expectedRecNo = 1;
    for (ds->first(); !ds->eof(); ds->next()) {
        EXPECT_EQ(ds->recNo(), expectedRecNo++);
        seen << ds->text(QStringLiteral("Nazwa"));
    }
    EXPECT_EQ(seen, kNames);
    EXPECT_EQ(ds->recNo(), 5) << "past the end stays on the last record";
    EXPECT_EQ(ds->text(QStringLiteral("nazwa")), QStringLiteral("zeta"));

    // Values as text, integer and null.
    ds->first();
    EXPECT_TRUE(ds->bof());
    bool ok = false;
    EXPECT_EQ(ds->integer(QStringLiteral("Kod"), &ok), 1);
    EXPECT_TRUE(ok);
    EXPECT_EQ(ds->text(QStringLiteral("Cena")), QStringLiteral("12.5"));
    EXPECT_FALSE(ds->isNull(QStringLiteral("Cena")));
    ds->next();
    EXPECT_TRUE(ds->isNull(QStringLiteral("Cena")));
    EXPECT_EQ(ds->text(QStringLiteral("Cena")), QString());
    ds->integer(QStringLiteral("Cena"), &ok);
    EXPECT_FALSE(ok);
    ds->next();
    EXPECT_EQ(ds->text(QStringLiteral("Cena")), QStringLiteral("3"));
    const int nameIndex = ds->fieldIndex(QStringLiteral("nazwa"));
    ASSERT_EQ(nameIndex, 1);
    EXPECT_EQ(ds->valueAt(nameIndex).toString(), QStringLiteral("ABX"));
    EXPECT_EQ(ds->fieldIndex(QStringLiteral("brak")), -1);
    EXPECT_THROW(ds->value(QStringLiteral("brak")), TagoraError);

    // Move by n, clamped at both ends with the flags set.
    ds->first();
    ds->moveBy(3);
    EXPECT_EQ(ds->recNo(), 4);
    EXPECT_FALSE(ds->eof());
    ds->moveBy(-2);
    EXPECT_EQ(ds->recNo(), 2);
    ds->moveBy(-10);
    EXPECT_EQ(ds->recNo(), 1);
    EXPECT_TRUE(ds->bof());
    ds->moveBy(10);
    EXPECT_EQ(ds->recNo(), 5);
    EXPECT_TRUE(ds->eof());

    // Bookmarks come back to their record from anywhere.
    ds->first();
    ds->moveBy(3);
    const int64_t mark = ds->bookmark();
    ds->first();
    ds->gotoBookmark(mark);
    EXPECT_EQ(ds->text(QStringLiteral("Nazwa")), QStringLiteral("Ąbc"));
    EXPECT_FALSE(ds->eof());
    ds->moveBy(-3);
    ds->gotoBookmark(mark);
    EXPECT_EQ(ds->recNo(), 4);

    // Locate: exact is whole and case-sensitive; the search is a
    // case-insensitive prefix, Polish letters included; a miss stays put.
    ds->first();
    ds->moveBy(4);
    EXPECT_TRUE(ds->locate(QStringLiteral("Nazwa"), QStringLiteral("ABX"), LocateMode::Exact));
    EXPECT_EQ(ds->recNo(), 3);
    EXPECT_FALSE(ds->locate(QStringLiteral("Nazwa"), QStringLiteral("AB"), LocateMode::Exact));
    EXPECT_EQ(ds->recNo(), 3);
    EXPECT_TRUE(ds->locate(QStringLiteral("Nazwa"), QStringLiteral("aB"), LocateMode::CaseInsensitivePrefix));
    EXPECT_EQ(ds->recNo(), 2);
    EXPECT_TRUE(ds->locate(QStringLiteral("Nazwa"), QStringLiteral("aB"), LocateMode::CaseInsensitivePrefix));
    EXPECT_EQ(ds->recNo(), 2) << "searching again finds the same record";
    EXPECT_TRUE(ds->locate(QStringLiteral("nazwa"), QStringLiteral("ąB"), LocateMode::CaseInsensitivePrefix));
    EXPECT_EQ(ds->recNo(), 4);
    EXPECT_TRUE(ds->locate(QStringLiteral("Kod"), QStringLiteral("5"), LocateMode::Exact));
    EXPECT_EQ(ds->text(QStringLiteral("Nazwa")), QStringLiteral("zeta"));
    EXPECT_FALSE(ds->locate(QStringLiteral("Nazwa"), QStringLiteral("xyz"), LocateMode::CaseInsensitivePrefix));
    EXPECT_EQ(ds->recNo(), 5);
    EXPECT_THROW(ds->locate(QStringLiteral("brak"), QStringLiteral("1"), LocateMode::Exact), TagoraError);
}

TEST_P(BackendConformance, EmptyTableAndTableOfOneRow)
{
    {
        std::unique_ptr<Dataset> ds = Open({});
        ASSERT_TRUE(ds) << "backend fixture could not be made";
        EXPECT_EQ(ds->fieldNames(), (QStringList{"Kod", "Nazwa", "Cena"}));
        EXPECT_EQ(ds->recordCount(), 0);
        ds->first();
        EXPECT_TRUE(ds->eof());
        EXPECT_EQ(ds->recNo(), 0);
        ds->next();
        ds->moveBy(-3);
        EXPECT_TRUE(ds->eof());
        EXPECT_TRUE(ds->isNull(QStringLiteral("Nazwa")));
        EXPECT_FALSE(ds->locate(QStringLiteral("Nazwa"), QStringLiteral("x"), LocateMode::CaseInsensitivePrefix));
        EXPECT_THROW(ds->gotoBookmark(0), TagoraError);
    }
    QTemporaryDir other;
    dir.swap(other);
    std::unique_ptr<Dataset> ds = Open({{7, QStringLiteral("jeden"), 1.5}});
    ASSERT_TRUE(ds);
    EXPECT_EQ(ds->recordCount(), 1);
    ds->first();
    EXPECT_FALSE(ds->eof());
    EXPECT_EQ(ds->recNo(), 1);
    EXPECT_EQ(ds->integer(QStringLiteral("Kod")), 7);
    const int64_t mark = ds->bookmark();
    ds->next();
    EXPECT_TRUE(ds->eof());
    EXPECT_EQ(ds->recNo(), 1);
    EXPECT_EQ(ds->text(QStringLiteral("Nazwa")), QStringLiteral("jeden")) << "past the end stays on the row";
    ds->moveBy(-1);
    EXPECT_TRUE(ds->bof());
    EXPECT_FALSE(ds->eof());
    ds->next();
    ds->gotoBookmark(mark);
    EXPECT_FALSE(ds->eof());
    EXPECT_EQ(ds->text(QStringLiteral("Cena")), QStringLiteral("1.5"));
    EXPECT_TRUE(ds->locate(QStringLiteral("Nazwa"), QStringLiteral("JED"), LocateMode::CaseInsensitivePrefix));
    EXPECT_FALSE(ds->locate(QStringLiteral("Nazwa"), QStringLiteral("dwa"), LocateMode::Exact));
    EXPECT_EQ(ds->recNo(), 1);
}

// Enough rows that a text file outgrows its read buffer and its notes of
// where records begin, and the forward engines their window of rows. Every
// fifth name holds a delimiter, a quote and a line break, so in delimited
// text that record spans two lines.
constexpr int kManyRows = 4000;

QString ManyName(int i)
{
    return i % 5 == 0 ? QStringLiteral("w%1;,\t\"q\"\r\nż").arg(i) : QStringLiteral("w%1").arg(i);
}

TEST_P(BackendConformance, FarMovesInALargeTable)
{
    Rows rows;
    for (int i = 0; i < kManyRows; ++i)
        rows.push_back({i + 1, ManyName(i), i % 11 == 0 ? QVariant() : QVariant(i * 0.5)});
    std::unique_ptr<Dataset> ds = Open(rows);
    ASSERT_TRUE(ds) << "backend fixture could not be made";
    ASSERT_EQ(ds->recordCount(), kManyRows);
    const QString kod = QStringLiteral("Kod"), nazwa = QStringLiteral("Nazwa");

    // Every record of a forward walk.
    int64_t wrong = 0, seen = 0;
    for (ds->first(); !ds->eof(); ds->next()) {
        const int i = int(seen++);
        if (ds->integer(kod) != i + 1 || ds->text(nazwa) != ManyName(i)
            || ds->isNull(QStringLiteral("Cena")) != (i % 11 == 0))
            ++wrong;
    }
    EXPECT_EQ(seen, kManyRows);
    EXPECT_EQ(wrong, 0);

    // A bookmark taken near the start, revisited from far on.
    ds->first();
    ds->moveBy(10);
    const int64_t mark = ds->bookmark();
    ds->moveBy(3500);
    EXPECT_EQ(ds->integer(kod), 3511);
    ds->gotoBookmark(mark);
    EXPECT_EQ(ds->integer(kod), 11);
    EXPECT_EQ(ds->text(nazwa), ManyName(10));

    // Stepping back one record at a time, over window and note edges.
    ds->moveBy(2000);
    wrong = 0;
    for (int k = 1; k <= 300; ++k) {
        ds->moveBy(-1);
        if (ds->integer(kod) != 2011 - k || ds->text(nazwa) != ManyName(2010 - k))
            ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(ds->recNo(), 1711);
    ds->moveBy(-1500);
    EXPECT_EQ(ds->text(nazwa), ManyName(210));
    ds->moveBy(1234);
    EXPECT_EQ(ds->text(nazwa), ManyName(1444));

    // The last row, and next past it.
    ds->first();
    ds->moveBy(kManyRows - 1);
    EXPECT_FALSE(ds->eof());
    EXPECT_EQ(ds->integer(kod), kManyRows);
    ds->next();
    EXPECT_TRUE(ds->eof());
    EXPECT_EQ(ds->recNo(), kManyRows);
    EXPECT_EQ(ds->integer(kod), kManyRows);
    ds->next();
    EXPECT_TRUE(ds->eof());
    ds->moveBy(-1);
    EXPECT_EQ(ds->integer(kod), kManyRows - 1);

    // Locate far from the start, then near it.
    EXPECT_TRUE(ds->locate(nazwa, ManyName(3900), LocateMode::Exact));
    EXPECT_EQ(ds->recNo(), 3901);
    EXPECT_TRUE(ds->locate(kod, QStringLiteral("2"), LocateMode::Exact));
    EXPECT_EQ(ds->text(nazwa), ManyName(1));
}

INSTANTIATE_TEST_SUITE_P(AllKinds, BackendConformance, ::testing::ValuesIn(kBackends),
                         [](const auto& info) {
                             QString n = QString::fromLatin1(info.param.name);
                             n.replace(QLatin1Char('-'), QLatin1Char('_'));
                             return n.toStdString();
                         });

}  // namespace
