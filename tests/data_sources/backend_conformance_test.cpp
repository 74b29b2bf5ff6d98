// The same small table in every file kind the program reads must behave the
// same in a record loop: values, nulls, navigation, bookmarks and locate.
#include "core/code_page.h"
#include "core/errors.h"
#include "data/dataset_factory.h"
#include "data_files.h"
#include "support/test_env.h"

#include <QDir>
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
    // Writes the table into `dir` and returns what OpenDataset is given.
    std::function<QString(const QString& dir)> make;
};

QString MakeCsv(const QString& dir, const char* delimiter, bool cp1250)
{
    QString text = QStringLiteral("Kod%1Nazwa%1Cena\r\n").arg(QLatin1String(delimiter));
    for (const auto& row : PeopleRows())
        text += QStringLiteral("%2%1\"%3\"%1%4\r\n")
                    .arg(QLatin1String(delimiter), row[0].toString(), row[1].toString(),
                         row[2].isNull() ? QString() : row[2].toString());
    const QString path = dir + QStringLiteral("/ludzie.txt");
    WriteFile(path, cp1250 ? ToCp1250(text) : text.toUtf8());
    return path;
}

const Backend kBackends[] = {
    {"sqlite", [](const QString& dir) {
         const QString path = dir + QStringLiteral("/ludzie.dat");
         MakeSqliteTable(path, QStringLiteral("ludzie"), {"Kod INTEGER", "Nazwa TEXT", "Cena REAL"}, PeopleRows());
         return path;
     }},
    {"csv-semicolon-utf8", [](const QString& dir) { return MakeCsv(dir, ";", false); }},
    {"csv-comma-cp1250", [](const QString& dir) { return MakeCsv(dir, ",", true); }},
    {"csv-tab-utf8", [](const QString& dir) { return MakeCsv(dir, "\t", false); }},
    {"dbf", [](const QString& dir) {
         const QString path = dir + QStringLiteral("/ludzie.dbf");
         MakeDbf(path, {{"Kod", 'N', 5, 0}, {"Nazwa", 'C', 20, 0}, {"Cena", 'N', 8, 2}}, PeopleRows());
         return path;
     }},
    {"xls", [](const QString& dir) {
         const QString path = dir + QStringLiteral("/ludzie.xls");
         MakeXls(path, QStringLiteral(
                           "ws = wb.add_sheet('Arkusz1')\n"
                           "rows = [['Kod','Nazwa','Cena'],[1,'Żółw',12.5],[2,'abc',None],[3,'ABX',3],[4,'Ąbc',7.25],[5,'zeta',0]]\n"
                           "for r, row in enumerate(rows):\n"
                           "    for c, v in enumerate(row):\n"
                           "        if v is not None: ws.write(r, c, v)\n"));
         return path;
     }},
    {"odbc", [](const QString& dir) {
         const QString driver = RegisterSqliteOdbcDriver(dir);
         if (driver.isEmpty())
             return QString();
         const QString path = dir + QStringLiteral("/ludzie.sqlite");
         MakeSqliteTable(path, QStringLiteral("ludzie"), {"Kod INTEGER", "Nazwa TEXT", "Cena REAL"}, PeopleRows());
         return QStringLiteral("Driver={%1};Database=%2;").arg(driver, path);
     }},
};

class BackendConformance : public ::testing::TestWithParam<Backend> {};

TEST_P(BackendConformance, RecordLoopValuesNavigationBookmarksAndLocate)
{
    QTemporaryDir dir;
    const QString source = GetParam().make(dir.path());
    ASSERT_FALSE(source.isEmpty()) << "backend fixture could not be made";
    const QString table = GetParam().name == std::string("odbc") ? QStringLiteral("ludzie")
                          : GetParam().name == std::string("xls")  ? QStringLiteral("Arkusz1$")
                                                                    : QString();
    std::unique_ptr<Dataset> ds = OpenDataset(source, table);
    ASSERT_TRUE(ds);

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

INSTANTIATE_TEST_SUITE_P(AllKinds, BackendConformance, ::testing::ValuesIn(kBackends),
                         [](const auto& info) {
                             QString n = QString::fromLatin1(info.param.name);
                             n.replace(QLatin1Char('-'), QLatin1Char('_'));
                             return n.toStdString();
                         });

}  // namespace
