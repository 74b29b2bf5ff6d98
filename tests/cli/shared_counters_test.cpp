// Several stations printing one label with a saved counter through a shared
// counter store in a real PostgreSQL server: prints at the same time from
// two program folders never print a value twice and skip none, and a print
// that cannot reach the store prints nothing.
#include "model/label.h"
#include "model/label_file.h"
#include "rows_label.h"
#include "support/job_numbering.h"
#include "support/private_postgres.h"
#include "support/test_env.h"
#include "tagora_process.h"

#include <QFile>
#include <QTemporaryDir>
#include <future>
#include <gtest/gtest.h>
#include <map>

namespace {

constexpr int kLabelsPerPrint = 5;

// The store named by its URL, or by an ODBC connection string. The driver is
// named by its library, so that no driver list other tests gave this
// process is asked.
QString StoreOf(const QString& kind, const PrivatePostgres& server)
{
    if (kind == QLatin1String("url"))
        return server.url();
    QString library;
    for (const char* dir : {"/usr/lib/x86_64-linux-gnu/odbc", "/usr/lib/aarch64-linux-gnu/odbc", "/usr/lib/odbc"})
        if (QFile::exists(QString::fromLatin1(dir) + QStringLiteral("/psqlodbcw.so")))
            library = QString::fromLatin1(dir) + QStringLiteral("/psqlodbcw.so");
    return QStringLiteral("Driver=%1;Server=127.0.0.1;Port=%2;Database=postgres;CommLog=0;Uid=%3;Pwd=%4")
        .arg(library)
        .arg(server.port())
        .arg(PrivatePostgres::user(), PrivatePostgres::password());
}

class SharedCountersTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        if (!server->ok())
            GTEST_SKIP() << "no PostgreSQL server of the test's own: " << server->why().toStdString();
        store = StoreOf(QString::fromLatin1(GetParam()), *server);
        if (store.contains(QLatin1String("Driver=;")))
            GTEST_SKIP() << "the PostgreSQL ODBC driver is not installed";
        ASSERT_TRUE(server->psql(QStringLiteral("DROP TABLE IF EXISTS tagora_counters")));
        // Each station has its own program folder and its own copy of the
        // label; the store knows the label by its file name.
        for (QTemporaryDir& home : homes) {
            WriteAll(home.filePath(QStringLiteral("norvex.ini")),
                     "[Counters]\r\nStore=" + store.toUtf8() + "\r\n");
            WriteAll(home.filePath(QStringLiteral("serial.tgl")), SerialLabel(35));
        }
    }

    // Runs `count` prints at once, alternating between the two stations;
    // each writes its own port file.
    std::vector<TagoraRun> PrintAtOnce(int count)
    {
        std::vector<std::future<TagoraRun>> running;
        for (int i = 0; i < count; ++i) {
            const QTemporaryDir& home = homes[i % 2];
            const QString port = home.filePath(QStringLiteral("out%1.prn").arg(printed + i));
            ports.push_back(port);
            running.push_back(std::async(std::launch::async, [&home, port] {
                return RunTagora({QStringLiteral("--print"), home.filePath(QStringLiteral("serial.tgl")),
                                  QStringLiteral("--port"), port, QStringLiteral("--quantity"),
                                  QString::number(kLabelsPerPrint)},
                                 home.path());
            }));
        }
        printed += count;
        std::vector<TagoraRun> runs;
        for (auto& run : running)
            runs.push_back(run.get());
        return runs;
    }

    // Every value printed so far, with how often it was printed.
    std::map<int, int> PrintedValues() const
    {
        std::map<int, int> values;
        for (const QString& port : ports)
            for (const QString& value : PrintedNumbers(PrinterFamily::Zpl, ReadAll(port)))
                ++values[value.toInt()];
        return values;
    }

    static void ExpectEachOnceFrom1To(const std::map<int, int>& values, int last)
    {
        ASSERT_FALSE(values.empty());
        EXPECT_EQ(values.begin()->first, 1);
        EXPECT_EQ(values.rbegin()->first, last);
        EXPECT_EQ(int(values.size()), last) << "values skipped";
        for (const auto& [value, times] : values)
            EXPECT_EQ(times, 1) << value << " printed " << times << " times";
    }

    QString StoreValue() const
    {
        QString out;
        server->psql(QStringLiteral("SELECT value FROM tagora_counters WHERE label = 'serial.tgl' "
                                    "AND object = 'Licznik'"),
                     QStringLiteral("postgres"), &out);
        return out;
    }

    PrivatePostgres* server = &TestPostgres();
    QString store;
    QTemporaryDir homes[2];
    QStringList ports;
    int printed = 0;
};

TEST_P(SharedCountersTest, PrintsAtOnceFromTwoStationsShareOneNumbering)
{
    for (const TagoraRun& run : PrintAtOnce(8)) {
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    }
    ExpectEachOnceFrom1To(PrintedValues(), 8 * kLabelsPerPrint);
    EXPECT_EQ(StoreValue(), QStringLiteral("0041"));
    // Each station's file keeps the value after its own last print, for the
    // designer to show; the store is ahead of at least one of them.
    for (const QTemporaryDir& home : homes) {
        TLabel label;
        const QString path = home.filePath(QStringLiteral("serial.tgl"));
        ReadLabelRecord(label, ReadAll(path), path);
        const int stored = label.Objects()[0]->GetText().toInt();
        EXPECT_GT(stored, kLabelsPerPrint);
        EXPECT_LE(stored, 8 * kLabelsPerPrint + 1);
    }
}

TEST_P(SharedCountersTest, AStoreStoppedHalfWayStopsThePrintsWithoutLosingAValue)
{
    for (const TagoraRun& run : PrintAtOnce(4))
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_TRUE(server->stop());
    const qsizetype before = ports.size();
    for (const TagoraRun& run : PrintAtOnce(4)) {
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 1);
        // The message names the store, without its password.
        const QString described = store.startsWith(QLatin1String("postgresql:"))
                                      ? QStringLiteral("postgresql://tagora@127.0.0.1:%1/postgres").arg(server->port())
                                      : store.left(store.indexOf(QLatin1String(";Pwd=")));
        const QByteArray named = "shared counter store " + described.toUtf8() + " cannot be used";
        EXPECT_TRUE(run.err.contains(named)) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(PrivatePostgres::password().toUtf8())) << "the password is shown";
    }
    for (qsizetype i = before; i < ports.size(); ++i)
        EXPECT_TRUE(ReadAll(ports[i]).isEmpty()) << "a print without the store sent " << ReadAll(ports[i]).constData();
    ASSERT_TRUE(server->start()) << server->why().toStdString();
    for (const TagoraRun& run : PrintAtOnce(2))
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    ExpectEachOnceFrom1To(PrintedValues(), 6 * kLabelsPerPrint);
}

INSTANTIATE_TEST_SUITE_P(Stores, SharedCountersTest, ::testing::Values("url", "odbc"));

}  // namespace
