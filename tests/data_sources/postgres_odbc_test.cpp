// Tables behind the PostgreSQL ODBC driver: which connection strings are
// told to read through a cursor, and a table on a server of the test's own
// read forward and back through one.
#include "data/dataset_factory.h"
#include "data/odbc_streaming.h"
#include "data_files.h"
#include "support/private_postgres.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

// The drivers' libraries and the data sources come from the driver
// manager's settings; the libraries themselves need not be installed.
TEST(PostgresOdbc, CursorReadsAreAskedOfThePostgresDriverOnlyWhenNothingSaysOtherwise)
{
    const std::map<std::string, QString> settings = {
        {"odbcinst.ini/PostgreSQL Unicode/Driver", QStringLiteral("/usr/lib/odbc/psqlodbcw.so")},
        {"odbcinst.ini/PostgreSQL ANSI/Driver64", QStringLiteral("psqlodbca.so")},
        {"odbcinst.ini/SQLite3/Driver", QStringLiteral("libsqlite3odbc.so")},
        {"odbc.ini/Magazyn/Driver", QStringLiteral("PostgreSQL Unicode")},
        {"odbc.ini/Sklep/Driver", QStringLiteral("PostgreSQL ANSI")},
        {"odbc.ini/Sklep/UseDeclareFetch", QStringLiteral("0")},
        {"odbc.ini/Hurtownia/Driver", QStringLiteral("/usr/lib/odbc/psqlodbcw.so")},
        {"odbc.ini/Hurtownia/Fetch", QStringLiteral("250")},
        {"odbc.ini/Pliki/Driver", QStringLiteral("SQLite3")},
    };
    const OdbcSetting setting = [&](const QString& section, const char* entry, const char* file) {
        const auto it = settings.find(std::string(file) + '/' + section.toStdString() + '/' + entry);
        return it == settings.end() ? QString() : it->second;
    };

    const char* const added = "UseDeclareFetch=1;Fetch=1000;";
    const struct {
        const char* given;
        const char* sent;  // nullptr: as given
    } cases[] = {
        {"Driver={PostgreSQL Unicode};Server=db1;Database=d", "Driver={PostgreSQL Unicode};Server=db1;Database=d;"},
        {"DRIVER={PostgreSQL ANSI};Server=db1;", "DRIVER={PostgreSQL ANSI};Server=db1;"},
        {"Driver=/usr/lib/odbc/psqlodbcw.so;Server=db1", "Driver=/usr/lib/odbc/psqlodbcw.so;Server=db1;"},
        {"DSN=Magazyn;Uid=jan", "DSN=Magazyn;Uid=jan;"},
        {"Magazyn;Uid=jan", "Magazyn;Uid=jan;"},  // Qt SQL's way of naming a data source
        // A key inside a value in braces is no key.
        {"Driver={PostgreSQL Unicode};Pwd={a;UseDeclareFetch=0}}b}",
         "Driver={PostgreSQL Unicode};Pwd={a;UseDeclareFetch=0}}b};"},
        // What the operator wrote stands.
        {"Driver={PostgreSQL Unicode};usedeclarefetch=0", nullptr},
        {"Driver={PostgreSQL Unicode};B6=0", nullptr},
        {"Driver={PostgreSQL Unicode};CX=1c305008b", nullptr},
        {"DSN=Sklep", nullptr},
        // Other drivers, data sources and strings go unchanged.
        {"Driver={SQLite3};Database=/tmp/a.db", nullptr},
        {"DSN=Pliki", nullptr},
        {"DSN=Nieznany;Uid=jan", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const QString given = QString::fromLatin1(c.given);
        const QString expected = c.sent ? QString::fromLatin1(c.sent) + QLatin1String(added) : given;
        EXPECT_EQ(WithCursorReads(given, setting).toStdString(), expected.toStdString()) << c.given;
    }
    // A batch size of the operator's own, in the string or the data source,
    // is kept.
    EXPECT_EQ(WithCursorReads(QStringLiteral("Driver={PostgreSQL Unicode};Fetch=50"), setting).toStdString(),
              "Driver={PostgreSQL Unicode};Fetch=50;UseDeclareFetch=1;");
    EXPECT_EQ(WithCursorReads(QStringLiteral("DSN=Hurtownia"), setting).toStdString(),
              "DSN=Hurtownia;UseDeclareFetch=1;");
}

// The table a print reads: its name listed, its records counted, its
// fields named, and rows read again from the first after a move back past
// the rows kept (the cursor of the first read left the server part-way
// through a table large enough for the server to start the next scan
// there).
TEST(PostgresOdbc, TableIsCountedNamedAndReadForwardAndBack)
{
    // The driver named by its library: the driver manager reads where its
    // settings are once for the whole test program.
    const QString library = PostgresOdbcLibrary();
    if (library.isEmpty())
        GTEST_SKIP() << "the PostgreSQL ODBC driver (odbc-postgresql) is not installed";
    PrivatePostgres server;
    if (!server.ok())
        GTEST_SKIP() << "no PostgreSQL server of the test's own: " << server.why().toStdString();
    constexpr int kRows = 30000;
    QString output;
    ASSERT_TRUE(server.psql(QStringLiteral("CREATE TABLE \"Towary\" AS SELECT g AS nr, 'K' || lpad(g::text, 6, '0') AS kod, "
                                           "repeat('x', 200) AS opis FROM generate_series(1, %1) AS g")
                                .arg(kRows),
                            QStringLiteral("postgres"), &output))
        << output.toStdString();
    // CommLog off: the system's entry for the driver turns on a log file in
    // /tmp for every connection.
    const QString connection = QStringLiteral("Driver=%1;Server=127.0.0.1;Port=%2;Database=postgres;Uid=%3;Pwd={%4};"
                                              "CommLog=0")
                                   .arg(library)
                                   .arg(server.port())
                                   .arg(PrivatePostgres::user(), PrivatePostgres::password());

    EXPECT_TRUE(ListTables(DataSourceFor(connection, false)).contains(QStringLiteral("Towary")));
    const std::unique_ptr<Dataset> table = OpenDataset(connection, QStringLiteral("towary"));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->recordCount(), kRows);
    EXPECT_EQ(table->fieldNames(), (QStringList{QStringLiteral("nr"), QStringLiteral("kod"), QStringLiteral("opis")}));
    const auto at = [&](int record) {
        table->first();
        table->moveBy(record - 1);
        return table->value(QStringLiteral("kod")).toString().toStdString();
    };
    for (const int record : {1, 20000, 2, 25000, 24999, 12, kRows})
        EXPECT_EQ(at(record), QStringLiteral("K%1").arg(record, 6, 10, QLatin1Char('0')).toStdString()) << record;
    table->first();
    table->moveBy(kRows);
    EXPECT_TRUE(table->eof());
}

}  // namespace
