// What a shutdown or a closed terminal sends to a print in progress:
// SIGTERM and SIGHUP stop it between labels as Ctrl+C does, the counters of
// the labels that went out are stored, and the status tells the signal.
#include "core/ini_file.h"
#include "printer/loopback_listener.h"
#include "rows_label.h"
#include "slow_printer.h"
#include "support/test_env.h"
#include "tagora_process.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// Each stop signal comes with the name the program must print and the exit code it must end with.
// 143 and 129 are 128 plus the signal's number (15 for SIGTERM, 1 for SIGHUP), the shell's
// convention for a process ended by a signal.
struct StopSignal {
    int signal;
    const char* name;
    int exitCode;
};
constexpr StopSignal kSignals[] = {{SIGTERM, "SIGTERM", 143}, {SIGHUP, "SIGHUP", 129}};

// Splits stderr into lines and drops empty ones, so a trailing newline is not counted as a second
// line.
QStringList Lines(const QByteArray& err)
{
    QStringList lines = QString::fromLocal8Bit(err).split(QLatin1Char('\n'));
    lines.removeAll(QString());
    return lines;
}

// Each signal gets a fresh program folder, a 100000-row table and a printer that reads slowly, so
// the batch is still running when the signal arrives.
TEST(StopSignals, BatchStopsBetweenLabelsAndStoresWhatPrinted)
{
    for (const StopSignal& s : kSignals) {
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
        // Waits at most 200 × 20 ms = 4 s for 20000 bytes, so the signal lands mid-batch. The next
        // assertion only needs one byte to have arrived.
        for (int i = 0; i < 200 && printer.received() < 20000; ++i)
            QThread::msleep(20);
        ASSERT_GT(printer.received(), 0) << s.name;
        ::kill(pid_t(process.processId()), s.signal);
        ASSERT_TRUE(process.waitForFinished(60000)) << s.name;
        const QByteArray err = process.readAllStandardError();
        // A normal exit carrying the signal's code shows that the program caught the signal and
        // ended on its own, rather than being killed by it.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << s.name;
        EXPECT_EQ(process.exitCode(), s.exitCode) << s.name << ": " << err.toStdString();
        const QStringList lines = Lines(err);
        // Exactly one stderr line is allowed, and it must end with the signal's name in the
        // "(stopped by …)" form.
        ASSERT_EQ(lines.size(), 1) << s.name << ": " << err.toStdString();
        EXPECT_TRUE(lines[0].endsWith(QStringLiteral("(stopped by %1)").arg(QLatin1String(s.name))))
            << lines[0].toStdString();
        // take() joins the printer's reader, which ends only once the program has closed the
        // connection, so every byte that went out is included.
        const QList<int> serials = ZplSerials(printer.take());
        ASSERT_FALSE(serials.isEmpty()) << s.name;
        // Fewer than 100000 serials proves the signal cut the batch short.
        EXPECT_LT(serials.size(), 100000) << s.name;
        // The stored counter follows exactly the labels that reached the
        // printer: the next one is the first that did not.
        EXPECT_EQ(StoredCounter(label), QStringLiteral("%1").arg(serials.last() + 1, 6, 10, QLatin1Char('0')))
            << s.name;
        // No serial is missing between the first and the last: for 1..250, last − first + 1 = 250
        // equals the count. The stored counter above would then read "000251".
        EXPECT_EQ(serials.last() - serials.first() + 1, serials.size()) << s.name;
    }
}

// A parameter file is a job per line; the signal ends it between two jobs.
TEST(StopSignals, ParameterFileStopsBetweenJobs)
{
    // One table row per job; each of the 2000 parameter lines becomes its own job on its own
    // connection.
    ScopedProgramHome home;
    const QString label = home.file(QStringLiteral("rows.tgl"));
    WriteTable(home.file(QStringLiteral("rows.dat")), 1);
    WriteRowsLabel(label, 35, true);
    LoopbackListener printer;
    ASSERT_TRUE(printer.ok());
    // The printer comes from the program's settings because no --port is passed.
    TIniFile::Program().WriteString(QStringLiteral("Settings"), QStringLiteral("PortName"),
                                    QStringLiteral("socket://127.0.0.1:%1").arg(printer.port()));
    QByteArray par;
    for (int i = 0; i < 2000; ++i)
        par += "D;1;x\r\n";
    QFile f(home.file(QStringLiteral("rows.par")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(par);
    f.close();
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAGORA_HOME"), home.path());
    process.setProcessEnvironment(env);
    process.start(TagoraBinary(), {label});
    ASSERT_TRUE(process.waitForStarted());
    // SIGTERM is sent only after at least three jobs have connected, so it arrives between jobs of
    // a running file.
    ASSERT_GE(printer.waitForConnections(3).size(), 3u);
    ::kill(pid_t(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(60000));
    const QByteArray err = process.readAllStandardError();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 143) << err.toStdString();
    // Here the message takes the "tagora: stopped (SIGTERM)" form, not the batch's "(stopped by
    // …)" suffix.
    EXPECT_EQ(Lines(err), QStringList{QStringLiteral("tagora: stopped (SIGTERM)")});
    const std::vector<QByteArray> jobs = printer.waitForConnections(2000, 500);
    ASSERT_LT(jobs.size(), 2000u);
    QSet<int> serials;
    for (const QByteArray& job : jobs)
        for (int serial : ZplSerials(job))
            serials.insert(serial);
    // Each job that arrived carries one serial that no other job has.
    EXPECT_EQ(serials.size(), int(jobs.size()));
    // The counter advances by one for each job that arrived, padded to six digits: 7 jobs give
    // "000107".
    EXPECT_EQ(StoredCounter(label), QStringLiteral("%1").arg(100 + int(jobs.size()), 6, 10, QLatin1Char('0')));
}

}  // namespace
