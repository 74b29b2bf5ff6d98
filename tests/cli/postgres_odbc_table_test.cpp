// A label bound to a PostgreSQL table through the PostgreSQL ODBC driver,
// printed from the command line from a server of the test's own: every
// record once and in order, read through a cursor rather than whole, and
// ranges that print the records they name whatever was printed before.
#include "data_sources/data_files.h"
#include "model/label.h"
#include "rows_label.h"
#include "support/private_postgres.h"
#include "support/test_env.h"
#include "tagora_process.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int kRows = 100000;

// The codes of the records printed, in the order the labels went out.
QStringList PrintedCodes(const QByteArray& jobs)
{
    QStringList codes;
    static const QRegularExpression code(QStringLiteral("\\^FD(K\\d{6})\\^FS"));
    for (auto it = code.globalMatch(QString::fromLatin1(jobs)); it.hasNext();)
        codes << it.next().captured(1);
    return codes;
}

QStringList Codes(int from, int to)
{
    QStringList codes;
    for (int row = from; row <= to; ++row)
        codes << Code(row);
    return codes;
}

// One server and its table for the suite: initdb and the rows take seconds.
class PostgresOdbcTableTest : public HomeTest {
protected:
    static void SetUpTestSuite()
    {
        server = std::make_unique<PrivatePostgres>();
        if (!server->ok())
            return;
        QString output;
        // The filler makes the table many times the size past which the
        // server may start a scan where another one stopped.
        if (!server->psql(QStringLiteral("CREATE DATABASE etykiety"), QStringLiteral("postgres"), &output)
            || !server->psql(QStringLiteral("ALTER DATABASE etykiety SET log_statement = 'all'"),
                             QStringLiteral("postgres"), &output)
            || !server->psql(QStringLiteral("CREATE TABLE towary AS SELECT 'Towar ' || g AS \"Towar\", "
                                            "'K' || lpad(g::text, 6, '0') AS \"Kod\", repeat('x', 200) AS \"Opis\" "
                                            "FROM generate_series(1, %1) AS g")
                                 .arg(kRows),
                             QStringLiteral("etykiety"), &output))
            setUpError = output;
    }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override
    {
        if (!server->ok())
            GTEST_SKIP() << "no PostgreSQL server of the test's own: " << server->why().toStdString();
        ASSERT_TRUE(setUpError.isEmpty()) << setUpError.toStdString();
        const QByteArray dataSource = QStringLiteral("[Magazyn]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\n"
                                                     "Port=%1\nDatabase=etykiety\n")
                                          .arg(server->port())
                                          .toUtf8();
        if (!RegisterPostgresOdbcDriver(home.path(), dataSource))
            GTEST_SKIP() << "the PostgreSQL ODBC driver (odbc-postgresql) is not installed";
        labelPath = home.file(QStringLiteral("rows.tgl"));
        portPath = home.file(QStringLiteral("out.prn"));
    }

    void BindLabel(const QString& connection)
    {
        WriteRowsLabel(labelPath, 35, false, [&](TLabel& label) {
            label.FullDatabaseName = connection;
            label.ADOConnectionString.clear();
            label.AccessTableName = QStringLiteral("towary");
        });
    }

    // The codes printed by one run; empty, with the reason as a failure,
    // when the run failed.
    QStringList Print(const QStringList& options = {})
    {
        QFile::remove(portPath);
        const TagoraRun run = RunTagora(
            QStringList{QStringLiteral("--print"), labelPath, QStringLiteral("--port"), portPath} + options, home.path(),
            300000);
        EXPECT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return PrintedCodes(ReadAll(portPath));
    }

    static QString Credentials()
    {
        return QStringLiteral("Uid=%1;Pwd={%2}").arg(PrivatePostgres::user(), PrivatePostgres::password());
    }

    static QString DriverConnection()
    {
        return QStringLiteral("Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=%1;Database=etykiety;")
                   .arg(server->port())
               + Credentials();
    }

    // The statements the server ran (pg_ctl's log, beside its socket).
    static QString ServerLog()
    {
        return QString::fromUtf8(ReadAll(server->socketFolder() + QStringLiteral("/server.log")));
    }

    // The driver took the rows of the table in batches from a cursor on
    // the server, not the whole table at once.
    static bool ReadThroughCursor(const QString& log)
    {
        static const QRegularExpression declare(
            QStringLiteral("declare \"[^\"]+\"[^;]* cursor[^;]* for SELECT \\* FROM \"towary\";fetch \\d+ in"),
            QRegularExpression::CaseInsensitiveOption);
        return log.contains(declare);
    }

    static inline std::unique_ptr<PrivatePostgres> server;
    static inline QString setUpError;
    QString labelPath, portPath;
};

TEST_F(PostgresOdbcTableTest, EveryRecordOnceInOrderThroughACursor)
{
    BindLabel(DriverConnection());
    const QStringList printed = Print();
    ASSERT_EQ(printed.size(), kRows);
    const QStringList expected = Codes(1, kRows);
    for (int i = 0; i < kRows; ++i)
        ASSERT_EQ(printed[i].toStdString(), expected[i].toStdString()) << "label " << i + 1;
    EXPECT_TRUE(ReadThroughCursor(ServerLog()));
}

// A range stops reading part-way through the table; the next run, through
// the connection string or a data source naming the driver, still starts
// from the first record.
TEST_F(PostgresOdbcTableTest, RangesPrintTheRecordsTheyName)
{
    const struct {
        int from, to;
    } ranges[] = {{50000, 50003}, {1, 3}, {99998, kRows}, {70000, 70001}, {2, 2}};
    for (const QString& connection : {DriverConnection(), QStringLiteral("DSN=Magazyn;") + Credentials()}) {
        BindLabel(connection);
        const qsizetype logBefore = ServerLog().size();
        for (const auto& r : ranges)
            EXPECT_EQ(Print({QStringLiteral("--records"), QStringLiteral("%1-%2").arg(r.from).arg(r.to)})
                          .join(QLatin1Char(' '))
                          .toStdString(),
                      Codes(r.from, r.to).join(QLatin1Char(' ')).toStdString())
                << connection.left(10).toStdString() << " " << r.from << "-" << r.to;
        EXPECT_TRUE(ReadThroughCursor(ServerLog().mid(logBefore))) << connection.left(10).toStdString();
    }
}

}  // namespace
