// Serial numbers of an unattended print are stored in the label file before
// the labels go out: a label that cannot take them prints nothing, a full
// disk leaves the label and the settings file as they were, and a port that
// fails part way never makes the next run print a value again.
#include "core/ini_file.h"
#include "rows_label.h"
#include "slow_printer.h"
#include "support/scoped_tmpfs.h"
#include "support/test_env.h"
#include "tagora_process.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <algorithm>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The two ways a print stores counters: --print and a parameter line.
QList<QStringList> PrintCommands(const QString& label, const QString& port)
{
    return {{QStringLiteral("--print"), label, QStringLiteral("--port"), port},
            {label + QStringLiteral(";D;2;x")}};
}

// The settings of a program folder that prints to `port`. The printer
// models' sections are left out, so that the program writes them at start.
QByteArray SettingsFor(const QString& port)
{
    return "[Settings]\r\nPortName=" + port.toUtf8() + "\r\n";
}

TEST(CounterReservation, ReadOnlyLabelPrintsNothing)
{
    for (const bool saved : {true, false}) {
        ScopedTmpfs disk(256);
        if (!disk.ok())
            GTEST_SKIP() << disk.why().toStdString();
        QTemporaryDir home;
        const QString label = disk.file(QStringLiteral("rows.tgl"));
        const QString port = home.filePath(QStringLiteral("out.prn"));
        WriteTable(home.filePath(QStringLiteral("rows.dat")), 3);  // tables are looked for in the program folder
        WriteRowsLabel(label, 35, saved);
        WriteAll(home.filePath(QStringLiteral("norvex.ini")), SettingsFor(port));
        const QByteArray before = ReadAll(label);
        ASSERT_TRUE(disk.MakeReadOnly()) << disk.why().toStdString();
        for (const QStringList& command : PrintCommands(label, port)) {
            const std::string what = (saved ? "saved counter: " : "no saved counter: ") + command.join(' ').toStdString();
            QFile::remove(port);
            const TagoraRun run = RunTagora(command, home.path());
            ASSERT_TRUE(run.finished) << what;
            if (saved) {
                // The values could not be reserved, so none went out.
                EXPECT_EQ(run.exitCode, 1) << what;
                EXPECT_TRUE(ReadAll(port).isEmpty()) << what;
                EXPECT_TRUE(run.err.contains("the counters could not be stored")) << what << ": " << run.err.toStdString();
            } else {
                // Nothing to store: a read-only label prints.
                EXPECT_EQ(run.exitCode, 0) << what << ": " << run.err.toStdString();
                EXPECT_FALSE(ZplSerials(ReadAll(port)).isEmpty()) << what;
            }
            EXPECT_EQ(ReadAll(label), before) << what;
        }
    }
}

TEST(CounterReservation, FullDiskKeepsTheLabelAndTheSettingsFile)
{
    for (int command = 0; command < 2; ++command) {
        ScopedTmpfs disk(256);
        if (!disk.ok())
            GTEST_SKIP() << disk.why().toStdString();
        QTemporaryDir elsewhere;
        const QString label = disk.file(QStringLiteral("rows.tgl"));
        const QString ini = disk.file(QStringLiteral("norvex.ini"));
        const QString port = elsewhere.filePath(QStringLiteral("out.prn"));
        WriteTable(disk.file(QStringLiteral("rows.dat")), 3);
        WriteRowsLabel(label, 35, true);
        WriteAll(ini, SettingsFor(port));
        const QByteArray labelBefore = ReadAll(label), iniBefore = ReadAll(ini);
        disk.Fill();
        // The program folder is on the full disk too.
        const TagoraRun run = RunTagora(PrintCommands(label, port)[command], disk.path());
        const std::string what = PrintCommands(label, port)[command].join(' ').toStdString();
        ASSERT_TRUE(run.finished) << what;
        EXPECT_EQ(run.exitCode, 1) << what;
        EXPECT_EQ(ReadAll(label), labelBefore) << what;
        EXPECT_EQ(ReadAll(ini), iniBefore) << what;
        EXPECT_TRUE(ReadAll(port).isEmpty()) << what;
        // Both failures are told, with their reason.
        EXPECT_TRUE(run.err.contains("the settings file could not be written")) << what << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("the counters could not be stored")) << what << run.err.toStdString();
        EXPECT_GE(run.err.count("No space left on device"), 2) << what << run.err.toStdString();
    }
}

// A reader that takes the first bytes of the job and goes away: a FIFO
// whose reader closes, as `lp` or a pipeline that dies would.
QByteArray ReadFifoThenClose(int fd, qint64 bytes, QProcess& process)
{
    QByteArray got;
    char buf[4096];
    while (got.size() < bytes && process.state() != QProcess::NotRunning) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0)
            got.append(buf, n);
    }
    ::close(fd);
    return got;
}

// A port that gives up part way: what reached it may have printed, so the
// next run starts after all of it, and the program says which numbers it
// skips.
TEST(CounterReservation, PortThatFailsMidJobNeverRepeatsAValue)
{
    enum class Port { ClosingFifo, HangingUpPrinter };
    for (const Port kind : {Port::ClosingFifo, Port::HangingUpPrinter}) {
        const char* what = kind == Port::ClosingFifo ? "FIFO" : "network printer";
        ScopedProgramHome home;
        const QString label = home.file(QStringLiteral("rows.tgl"));
        WriteTable(home.file(QStringLiteral("rows.dat")), 3000);
        WriteRowsLabel(label, 35, true);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAGORA_HOME"), home.path());
        QProcess process;
        process.setProcessEnvironment(env);
        QByteArray received;
        if (kind == Port::ClosingFifo) {
            const QString fifo = home.file(QStringLiteral("printer.fifo"));
            ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
            const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            ASSERT_GE(reader, 0);
            process.start(TagoraBinary(), {QStringLiteral("--print"), label, QStringLiteral("--port"), fifo});
            ASSERT_TRUE(process.waitForStarted());
            received = ReadFifoThenClose(reader, 20000, process);
            ASSERT_TRUE(process.waitForFinished(60000)) << what;
        } else {
            // A reset connection never drains; the program must not wait
            // for it as long as it would for a slow printer.
            TIniFile::Program().WriteInteger(QStringLiteral("PortSettings"), QStringLiteral("SocketWriteTimeout"),
                                             300000);
            SlowPrinter printer(20000);
            process.start(TagoraBinary(), {QStringLiteral("--print"), label, QStringLiteral("--port"),
                                           QStringLiteral("socket://127.0.0.1:%1").arg(printer.port())});
            ASSERT_TRUE(process.waitForStarted());
            ASSERT_TRUE(process.waitForFinished(60000)) << what;
            received = printer.take();
        }
        const QByteArray err = process.readAllStandardError();
        // Ended by the port error, not killed by the broken pipe.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << what;
        EXPECT_EQ(process.exitCode(), 1) << what << ": " << err.toStdString();
        EXPECT_TRUE(err.contains("skipped")) << what << ": " << err.toStdString();
        const QList<int> first = ZplSerials(received);
        ASSERT_FALSE(first.isEmpty()) << what;
        const int lastSent = *std::max_element(first.begin(), first.end());
        EXPECT_GT(StoredCounter(label).toInt(), lastSent) << what;

        const QString port = home.file(QStringLiteral("out.prn"));
        const TagoraRun next = RunTagora({QStringLiteral("--print"), label, QStringLiteral("--port"), port,
                                          QStringLiteral("--records"), QStringLiteral("1-5")},
                                         home.path());
        ASSERT_TRUE(next.finished);
        EXPECT_EQ(next.exitCode, 0) << next.err.toStdString();
        const QList<int> second = ZplSerials(ReadAll(port));
        ASSERT_EQ(second.size(), 5) << what;
        EXPECT_GT(second.front(), lastSent) << what;
    }
}

// A run killed outright has no chance to store anything afterwards: what it
// sent was reserved before it went out.
TEST(CounterReservation, KilledRunNeverRepeatsAValue)
{
    ScopedProgramHome home;
    const QString label = home.file(QStringLiteral("rows.tgl"));
    WriteTable(home.file(QStringLiteral("rows.dat")), 100000);
    WriteRowsLabel(label, 35, true);
    SlowPrinter printer;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAGORA_HOME"), home.path());
    process.setProcessEnvironment(env);
    process.start(TagoraBinary(), {QStringLiteral("--print"), label, QStringLiteral("--port"),
                                   QStringLiteral("socket://127.0.0.1:%1").arg(printer.port())});
    ASSERT_TRUE(process.waitForStarted());
    for (int i = 0; i < 500 && printer.received() < 20000; ++i)
        QThread::msleep(10);
    process.kill();
    ASSERT_TRUE(process.waitForFinished(30000));
    const QList<int> sent = ZplSerials(printer.take());
    ASSERT_FALSE(sent.isEmpty());
    const QString port = home.file(QStringLiteral("out.prn"));
    const TagoraRun next = RunTagora(
        {QStringLiteral("--print"), label, QStringLiteral("--port"), port, QStringLiteral("--records"), QStringLiteral("1-3")},
        home.path());
    ASSERT_TRUE(next.finished);
    EXPECT_EQ(next.exitCode, 0) << next.err.toStdString();
    const QList<int> again = ZplSerials(ReadAll(port));
    ASSERT_EQ(again.size(), 3);
    EXPECT_GT(again.front(), *std::max_element(sent.begin(), sent.end()));
}

// A device that takes nothing: the values reserved for the job are given up
// and named, and the counter never goes back over them.
TEST(CounterReservation, FullDeviceAsPortSkipsTheReservedValues)
{
    ScopedProgramHome home;
    const QString label = home.file(QStringLiteral("rows.tgl"));
    WriteTable(home.file(QStringLiteral("rows.dat")), 3);
    WriteRowsLabel(label, 35, true);
    const TagoraRun run =
        RunTagora({QStringLiteral("--print"), label, QStringLiteral("--port"), QStringLiteral("/dev/full")}, home.path());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("Licznik from 000100 up to (not including) 000103")) << run.err.toStdString();
    EXPECT_EQ(StoredCounter(label), QStringLiteral("000103"));
}

}  // namespace
