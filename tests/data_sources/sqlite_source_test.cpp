// ".DAT" files: which table of the file is the label's, jumps of a scan,
// and the edge cases of record loops on a real table.
#include "core/errors.h"
#include "data/dataset_factory.h"
#include "data_files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(SqliteSource, TheTableNamedLikeTheFileOrTheOnlyTable)
{
    QTemporaryDir dir;
    const QString named = dir.filePath(QStringLiteral("Towary.dat"));
    ExecSqlite(named, {"CREATE TABLE inne(x)", "CREATE TABLE towary(k)", "INSERT INTO towary VALUES('t')",
                       "INSERT INTO inne VALUES('i')"});
    auto ds = OpenDataset(named);
    EXPECT_EQ(ds->tableName(), QStringLiteral("towary"));
    ds->first();
    EXPECT_EQ(ds->text(QStringLiteral("k")), QStringLiteral("t"));
    EXPECT_EQ(ListTables(DataSourceFor(named)), (QStringList{"inne", "towary"}));
    // A table asked for by name wins.
    EXPECT_EQ(OpenDataset(named, QStringLiteral("INNE"))->tableName(), QStringLiteral("inne"));

    const QString only = dir.filePath(QStringLiteral("cokolwiek.dat"));
    ExecSqlite(only, {"CREATE TABLE dane(k)", "CREATE INDEX ix ON dane(k)"});
    EXPECT_EQ(OpenDataset(only)->tableName(), QStringLiteral("dane"));

    const QString ambiguous = dir.filePath(QStringLiteral("dwie.dat"));
    ExecSqlite(ambiguous, {"CREATE TABLE a(k)", "CREATE TABLE b(k)"});
    try {
        OpenDataset(ambiguous);
        ADD_FAILURE() << "a file with two other tables has no table for the label";
    } catch (const TagoraError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("dwie"))) << e.text().toStdString();
    }
}

TEST(SqliteSource, EngineErrorsCarryTheEnginesText)
{
    QTemporaryDir dir;
    const QString notDb = dir.filePath(QStringLiteral("x.dat"));
    WriteFile(notDb, QByteArray(4096, 'x'));
    try {
        OpenDataset(notDb);
        ADD_FAILURE();
    } catch (const TagoraError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("not a database"))) << e.text().toStdString();
    }
    EXPECT_THROW(OpenDataset(dir.filePath(QStringLiteral("brak.dat"))), TagoraError);
}

TEST(SqliteSource, EmptyTableLoops)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pusta.dat"));
    ExecSqlite(path, {"CREATE TABLE pusta(k)"});
    auto ds = OpenDataset(path);
    EXPECT_EQ(ds->recordCount(), 0);
    ds->first();
    EXPECT_TRUE(ds->eof());
    EXPECT_EQ(ds->recNo(), 0);
    ds->next();
    ds->moveBy(5);
    EXPECT_TRUE(ds->eof());
    EXPECT_TRUE(ds->isNull(QStringLiteral("k")));
    EXPECT_THROW(ds->gotoBookmark(0), TagoraError);
}

TEST(SqliteSource, JumpsAnywhereReadTheRightRow)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("duza.dat"));
    Rows rows;
    for (int i = 0; i < 2000; ++i)
        rows.push_back({i, QStringLiteral("w%1").arg(i)});
    MakeSqliteTable(path, QStringLiteral("duza"), {"n INTEGER", "t TEXT"}, rows);
    // Rows deleted from the middle leave gaps in the row ids; positions
    // still count records.
    ExecSqlite(path, {"DELETE FROM duza WHERE n BETWEEN 100 AND 199"});
    auto ds = OpenDataset(path);
    ASSERT_EQ(ds->recordCount(), 1900);
    const struct {
        int moveFromFirst;  // then the expected n
        int n;
    } jumps[] = {{0, 0}, {99, 99}, {100, 200}, {1899, 1999}, {1500, 1600}, {3, 3}, {1000, 1100}, {1001, 1101}};
    for (const auto& j : jumps) {
        ds->first();
        ds->moveBy(j.moveFromFirst);
        EXPECT_EQ(ds->integer(QStringLiteral("n")), j.n) << j.moveFromFirst;
    }
    ds->first();
    ds->moveBy(1700);
    const int64_t mark = ds->bookmark();
    ds->moveBy(-1600);
    EXPECT_EQ(ds->integer(QStringLiteral("n")), 100 + 100);
    ds->gotoBookmark(mark);
    EXPECT_EQ(ds->text(QStringLiteral("t")), QStringLiteral("w1800"));
    EXPECT_TRUE(ds->locate(QStringLiteral("t"), QStringLiteral("w1999"), LocateMode::Exact));
    EXPECT_EQ(ds->recNo(), 1900);
    int count = 0;
    for (ds->first(); !ds->eof(); ds->next())
        ++count;
    EXPECT_EQ(count, 1900);
}

TEST(SqliteSource, AnOpenTableLetsOtherProgramsWrite)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zywa.dat"));
    Rows rows;
    for (int i = 0; i < 600; ++i)
        rows.push_back({i});
    MakeSqliteTable(path, QStringLiteral("zywa"), {"n INTEGER"}, rows);
    auto ds = OpenDataset(path);
    ds->first();
    ds->moveBy(300);  // in the middle of a scan
    EXPECT_EQ(ds->integer(QStringLiteral("n")), 300);
    ExecSqlite(path, {"INSERT INTO zywa VALUES(1000)", "UPDATE zywa SET n = -1 WHERE n = 0"});
    ds->next();
    EXPECT_EQ(ds->integer(QStringLiteral("n")), 301);
    EXPECT_EQ(ds->reopen()->recordCount(), 601);
}

TEST(SqliteSource, ViewsAndTablesWithoutRowIds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("widoki.dat"));
    QStringList sql = {"CREATE TABLE k(kod TEXT PRIMARY KEY, n INTEGER) WITHOUT ROWID",
                       "CREATE TABLE r(rowid TEXT, n INTEGER)", "BEGIN"};
    for (int i = 0; i < 700; ++i) {
        sql << QStringLiteral("INSERT INTO k VALUES('k%1', %2)").arg(i, 4, 10, QLatin1Char('0')).arg(i);
        sql << QStringLiteral("INSERT INTO r VALUES('x', %1)").arg(i);
    }
    sql << "COMMIT" << "CREATE VIEW v AS SELECT n FROM k WHERE n % 2 = 0";
    ExecSqlite(path, sql);
    for (const auto& [table, count] : {std::pair<const char*, int>{"k", 700}, {"r", 700}, {"v", 350}}) {
        auto ds = OpenDataset(path, QString::fromLatin1(table));
        ASSERT_EQ(ds->recordCount(), count) << table;
        int64_t sum = 0, seen = 0;
        for (ds->first(); !ds->eof(); ds->next()) {
            sum += ds->integer(QStringLiteral("n"));
            ++seen;
        }
        EXPECT_EQ(seen, count) << table;
        EXPECT_EQ(sum, table == std::string("v") ? 349 * 350 : 699 * 700 / 2) << table;
        ds->first();
        ds->moveBy(count - 1);
        ds->moveBy(-(count - 3));
        EXPECT_EQ(ds->recNo(), 3) << table;
    }
}

TEST(SqliteSource, OddTableAndColumnNames)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Cennik \"2024\".dat"));
    ExecSqlite(path, {"CREATE TABLE \"Cennik \"\"2024\"\"\"(\"Cena brutto\" REAL, \"Nazwa towaru\" TEXT)",
                      "INSERT INTO \"Cennik \"\"2024\"\"\" VALUES(1.25, 'Mąka')"});
    auto ds = OpenDataset(path);
    ds->first();
    EXPECT_EQ(ds->text(QStringLiteral("cena brutto")), QStringLiteral("1.25"));
    EXPECT_EQ(ds->text(QStringLiteral("Nazwa towaru")), QStringLiteral("Mąka"));
}

}  // namespace
