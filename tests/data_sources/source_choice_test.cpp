// Which backend a file or a connection string reaches: extensions, the
// filled templates of the settings file, and plain ODBC strings.
#include "core/errors.h"
#include "data/dataset_factory.h"
#include "data_files.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(SourceChoice, KindByUpperCasedExtension)
{
    const struct {
        const char* path;
        DataSourceKind kind;
    } cases[] = {
        {"/d/towary.DAT", DataSourceKind::Embedded}, {"/d/towary.dat", DataSourceKind::Embedded},
        {"/d/baza.mdb", DataSourceKind::Access},     {"/d/Arkusz.Xls", DataSourceKind::Excel},
        {"/d/dane.txt", DataSourceKind::Text},       {"/d/tab.DBF", DataSourceKind::DBase},
        {"/d/x.db", DataSourceKind::Other},          {"/d/tab", DataSourceKind::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataSourceKindOfFile(QString::fromLatin1(c.path)), c.kind) << c.path;
}

TEST(SourceChoice, FilledTemplatesGiveBackTheirFileAndOptions)
{
    const struct {
        const char* connection;
        DataSourceKind kind;
        const char* path;
        bool header;
        bool foxPro;
    } cases[] = {
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/baza.mdb;Persist Security Info=False",
         DataSourceKind::Access, "/d/baza.mdb", true, false},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/a.xls;Extended Properties=\"Excel 8.0;HDR=No;IMEX=1;Persist Security Info=False\"",
         DataSourceKind::Excel, "/d/a.xls", false, false},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/a.xls;Extended Properties=\"Excel 8.0;HDR=Yes;IMEX=1;Persist Security Info=False\"",
         DataSourceKind::Excel, "/d/a.xls", true, false},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/teksty/;Extended Properties=\"text;HDR=Yes;FMT=Delimited\"",
         DataSourceKind::Text, "/d/teksty", true, false},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/tabele;Extended Properties=dBASE IV;User ID=Admin",
         DataSourceKind::DBase, "/d/tabele", true, false},
        {"Provider=VFPOLEDB.1;Data Source=/d/fox;Password=\"\";Collating Sequence=MACHINE;",
         DataSourceKind::DBase, "/d/fox", true, true},
    };
    for (const auto& c : cases) {
        const DataSource s = DataSourceFromConnectionString(QString::fromLatin1(c.connection));
        EXPECT_EQ(s.kind, c.kind) << c.connection;
        EXPECT_EQ(s.path, QString::fromLatin1(c.path)) << c.connection;
        EXPECT_EQ(s.header, c.header) << c.connection;
        EXPECT_EQ(s.foxPro, c.foxPro) << c.connection;
    }
}

TEST(SourceChoice, OtherConnectionStringsGoToOdbc)
{
    DataSource s = DataSourceFor(QStringLiteral("Driver={PostgreSQL};Server=db;Database=magazyn;"));
    EXPECT_EQ(s.kind, DataSourceKind::Odbc);
    EXPECT_EQ(s.connection, QStringLiteral("Driver={PostgreSQL};Server=db;Database=magazyn;"));
    s = DataSourceFromConnectionString(QStringLiteral("Provider=MSDASQL.1;Persist Security Info=False;Data Source=Magazyn"));
    EXPECT_EQ(s.kind, DataSourceKind::Odbc);
    EXPECT_EQ(s.connection, QStringLiteral("DSN=Magazyn"));
    EXPECT_FALSE(IsConnectionString(QStringLiteral("/d/towary.dat")));
    EXPECT_TRUE(IsConnectionString(QStringLiteral("DSN=x")));
    EXPECT_TRUE(IsConnectionString(QStringLiteral(" Data Source=x;")));
    EXPECT_FALSE(IsConnectionString(QStringLiteral("C:\\dane\\a=b.dat")));
    EXPECT_FALSE(IsConnectionString(QStringLiteral("/d/a=b.dat")));
}

TEST(SourceChoice, FolderSourcesOpenTheNamedFile)
{
    QTemporaryDir dir;
    WriteFile(dir.filePath(QStringLiteral("dane.txt")), "a,b\n1,2\n");
    WriteFile(dir.filePath(QStringLiteral("inne.csv")), "a\n1\n");
    MakeDbf(dir.filePath(QStringLiteral("tab.dbf")), {{"K", 'C', 4, 0}}, {{QStringLiteral("x")}});
    const QString text = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1/;Extended Properties=\"text;HDR=Yes;FMT=Delimited\"").arg(dir.path());
    EXPECT_EQ(ListTables(DataSourceFor(text)), (QStringList{"dane.txt", "inne.csv"}));
    EXPECT_EQ(OpenDataset(text, QStringLiteral("dane.txt"))->recordCount(), 1);
    EXPECT_EQ(OpenDataset(text, QStringLiteral("dane#txt"))->recordCount(), 1);
    const QString fox = QStringLiteral("Provider=VFPOLEDB.1;Data Source=%1;Password=\"\";Collating Sequence=MACHINE;").arg(dir.path());
    EXPECT_EQ(ListTables(DataSourceFor(fox)), QStringList{"tab.dbf"});
    auto ds = OpenDataset(fox, QStringLiteral("tab.dbf"));
    ds->first();
    EXPECT_EQ(ds->text(QStringLiteral("K")), QStringLiteral("x"));
}

TEST(SourceChoice, OtherExtensionsAreOpenedByContent)
{
    QTemporaryDir dir;
    const QString sqlite = dir.filePath(QStringLiteral("x.db"));
    ExecSqlite(sqlite, {"CREATE TABLE x(k)", "INSERT INTO x VALUES(5)"});
    EXPECT_EQ(OpenDataset(sqlite)->recordCount(), 1);
    const QString dbase = dir.filePath(QStringLiteral("stara.tab"));
    MakeDbf(dir.filePath(QStringLiteral("stara.dbf")), {{"K", 'N', 3, 0}}, {{1}, {2}});
    ASSERT_TRUE(QFile::rename(dir.filePath(QStringLiteral("stara.dbf")), dbase));
    EXPECT_EQ(OpenDataset(dbase)->recordCount(), 2);
}

TEST(SourceChoice, OdbcConnectionToTheSqliteDriver)
{
    QTemporaryDir dir;
    const QString driver = RegisterSqliteOdbcDriver(dir.path());
    ASSERT_FALSE(driver.isEmpty()) << "the SQLite ODBC driver (libsqliteodbc) is not installed";
    const QString db = dir.filePath(QStringLiteral("serwer.sqlite"));
    ExecSqlite(db, {"CREATE TABLE zlecenia(nr INTEGER, klient TEXT)", "INSERT INTO zlecenia VALUES(1, 'Świt')",
                    "CREATE TABLE klienci(id)"});
    const QString connection = QStringLiteral("Driver={%1};Database=%2;").arg(driver, db);
    EXPECT_EQ(ListTables(DataSourceFor(connection)), (QStringList{"klienci", "zlecenia"}));
    auto ds = OpenDataset(connection, QStringLiteral("zlecenia"));
    ds->first();
    EXPECT_EQ(ds->text(QStringLiteral("klient")), QStringLiteral("Świt"));
    // The driver's own words reach the operator.
    try {
        OpenDataset(connection, QStringLiteral("brak"));
        ADD_FAILURE();
    } catch (const TagoraError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("no such table"), Qt::CaseInsensitive)) << e.text().toStdString();
    }
    EXPECT_THROW(ListTables(DataSourceFor(QStringLiteral("Driver={NoSuchDriver};Database=x;"))), TagoraError);
}

}  // namespace
