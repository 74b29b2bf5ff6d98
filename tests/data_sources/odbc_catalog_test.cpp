// The data sources and drivers the ODBC driver manager lists, and a table
// opened through a connection string started from a listed driver.
#include "data/dataset_factory.h"
#include "data/odbc_catalog.h"
#include "data/odbc_source.h"
#include "data_files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

bool Lists(const std::vector<OdbcEntry>& entries, const QString& name)
{
    return std::any_of(entries.begin(), entries.end(), [&](const OdbcEntry& e) { return e.name == name; });
}

TEST(OdbcCatalog, ListsRegisteredDriversAndDataSources)
{
    QTemporaryDir dir;
    const QString driver = RegisterSqliteOdbcDriver(dir.path());
    if (driver.isEmpty())
        GTEST_SKIP() << "the SQLite ODBC driver is not installed";
    const QString database = dir.filePath(QStringLiteral("towary.db"));
    MakeSqliteTable(database, QStringLiteral("towary"), {"KOD TEXT"}, {{QStringLiteral("A-1")}});
    WriteFile(dir.filePath(QStringLiteral("odbc.ini")),
              QStringLiteral("[Magazyn]\nDriver=%1\nDatabase=%2\n").arg(driver, database).toUtf8());

    EXPECT_TRUE(Lists(OdbcDrivers(), driver));
    const std::vector<OdbcEntry> sources = OdbcDataSources();
    ASSERT_TRUE(Lists(sources, QStringLiteral("Magazyn")));
    EXPECT_EQ(DataSourceConnectionString(QStringLiteral("Magazyn")), QStringLiteral("DSN=Magazyn;"));
    EXPECT_EQ(DriverConnectionString(driver), QStringLiteral("DRIVER={TagoraSQLite};"));

    // A listed data source opens as it stands.
    auto viaDsn = OpenDataset(DataSourceConnectionString(QStringLiteral("Magazyn")), QStringLiteral("towary"));
    ASSERT_TRUE(viaDsn);
    viaDsn->first();
    EXPECT_EQ(viaDsn->text(QStringLiteral("KOD")), QStringLiteral("A-1"));
    // The string the window starts from a driver, completed by the operator,
    // opens the table.
    auto table = OpenDataset(DriverConnectionString(driver) + QStringLiteral("Database=") + database + QLatin1Char(';'),
                             QStringLiteral("towary"));
    ASSERT_TRUE(table);
    table->first();
    EXPECT_EQ(table->text(QStringLiteral("KOD")), QStringLiteral("A-1"));
}

TEST(OdbcCatalog, DataSourceStringsReachTheDriverManagerWhole)
{
    const std::pair<const char*, const char*> cases[] = {
        {"DSN=Magazyn;", "Magazyn"},
        {"DSN=Magazyn;UID=jan;PWD=x", "Magazyn;UID=jan;PWD=x"},
        {"UID=jan;dsn = Magazyn", "Magazyn;UID=jan"},
        {"Magazyn", "Magazyn"},
        {"DRIVER={TagoraSQLite};Database=/tmp/a.db;", "DRIVER={TagoraSQLite};Database=/tmp/a.db;"},
        {"Server=db1;Database=towary;DSN=x", "Server=db1;Database=towary;DSN=x"},
    };
    for (const auto& [given, passed] : cases)
        EXPECT_EQ(QtOdbcDatabaseName(QString::fromLatin1(given)), QString::fromLatin1(passed)) << given;
}

}  // namespace
