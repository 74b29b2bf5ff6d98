// `tagora --print`: a label bound to a table printed by the program in its
// own process, compared with the engine's record loop in this process.
#include "core/ini_file.h"
#include "data/dataset.h"
#include "model/label.h"
#include "model/label_document.h"
#include "model/label_file.h"
#include "model/numerator.h"
#include "model/barcode.h"
#include "printer/loopback_listener.h"
#include "printer/private_cupsd.h"
#include "printer/port_device.h"
#include "printer/thermal_printer.h"
#include "printing/job_paths.h"
#include "printing/label_refresh.h"
#include "model/database_binding.h"
#include "printing/print_state.h"
#include "rows_label.h"
#include "slow_printer.h"
#include "support/test_env.h"
#include "tagora_process.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

void WriteCsv(const QString& path, int count)
{
    QByteArray text = "Towar;Kod\r\n";
    for (int row = 1; row <= count; ++row)
        text += (Product(row) + QLatin1Char(';') + Code(row) + QStringLiteral("\r\n")).toUtf8();
    WriteAll(path, text);
}

class BatchRunTest : public HomeTest {
protected:
    void SetUp() override
    {
        labelPath = home.file(QStringLiteral("rows.tgl"));
        portPath = home.file(QStringLiteral("out.prn"));
    }

    // A label bound to rows.dat: the product and code from the record, a
    // counter that saves its value when `savedCounter`.
    void WriteLabel(int model, bool savedCounter)
    {
        WriteRowsLabel(labelPath, model, savedCounter);
    }

    // What the engine's record loop sends for the same label, records and
    // data file, in this process.
    QByteArray EngineJobs(RecordMode mode, int from, int to, const QString& data = QString())
    {
        auto label = OpenLabelFile(labelPath);
        EXPECT_NE(label, nullptr);
        if (!label)
            return {};
        if (!data.isEmpty()) {
            label->FullDatabaseName = data;
            EXPECT_TRUE(OpenLabelTableFile(*label, data));
        }
        PrintState saved = GlobalPrintState();
        GlobalPrintState() = PrintState{};
        PrintState& state = GlobalPrintState();
        state.SendBitmaps = true;
        QByteArray bytes;
        ThermalPrinter(*label).AttachPort(std::make_unique<MemoryPort>(&bytes));
        RefreshDates(*label);
        RecomputeDerived(*label);
        state.Mode = mode;
        RunRecordLoop(*label, state, from, to, 0);
        ThermalPrinter(*label).ClosePort();
        GlobalPrintState() = saved;
        return bytes;
    }

    QString StoredCounter() { return ::StoredCounter(labelPath); }

    TagoraRun Print(QStringList options)
    {
        return RunTagora(QStringList{QStringLiteral("--print"), labelPath, QStringLiteral("--port"), portPath} + options,
                         home.path());
    }

    QString labelPath, portPath;
};

TEST_F(BatchRunTest, AllRecordsAndARangeMatchTheEngineInDplAndZpl)
{
    WriteTable(home.file(QStringLiteral("rows.dat")), 1000);
    WriteCsv(home.file(QStringLiteral("rows.csv")), 1000);
    for (int model : {5, 35}) {
        WriteLabel(model, false);
        struct Case {
            QStringList options;
            RecordMode mode;
            int from, to;
            QString data;
        };
        const Case cases[] = {
            {{}, RecordMode::AllRecords, 0, 0, {}},
            {{QStringLiteral("--records"), QStringLiteral("all")}, RecordMode::AllRecords, 0, 0, {}},
            {{QStringLiteral("--records"), QStringLiteral("10-20")}, RecordMode::Range, 10, 20, {}},
            {{QStringLiteral("--data"), home.file(QStringLiteral("rows.csv"))}, RecordMode::AllRecords, 0, 0,
             home.file(QStringLiteral("rows.csv"))},
            {{QStringLiteral("--data"), home.file(QStringLiteral("rows.csv")), QStringLiteral("--records"),
              QStringLiteral("995-1200")},
             RecordMode::Range, 995, 1200, home.file(QStringLiteral("rows.csv"))},
        };
        for (const Case& c : cases) {
            const QString what = QStringLiteral("model %1 %2").arg(model).arg(c.options.join(' '));
            const TagoraRun run = Print(c.options);
            ASSERT_TRUE(run.finished) << what.toStdString();
            EXPECT_EQ(run.exitCode, 0) << what.toStdString() << run.err.toStdString();
            const QByteArray jobs = ReadAll(portPath);
            EXPECT_EQ(jobs, EngineJobs(c.mode, c.from, c.to, c.data)) << what.toStdString();
            const int first = c.mode == RecordMode::Range ? c.from : 1;
            const int last = c.mode == RecordMode::Range ? std::min(c.to, 1000) : 1000;
            EXPECT_TRUE(jobs.contains(Code(first).toLatin1())) << what.toStdString();
            EXPECT_TRUE(jobs.contains(Code(last).toLatin1())) << what.toStdString();
            if (first > 1)
                EXPECT_FALSE(jobs.contains(Code(first - 1).toLatin1())) << what.toStdString();
            // Not a terminal: one summary line.
            EXPECT_TRUE(run.err.startsWith(QStringLiteral("records %1/%1").arg(last - first + 1).toLatin1()))
                << what.toStdString() << run.err.toStdString();
        }
    }
}

// Labels made on Windows name their data files in any letter case. The
// command line and the designer open a label's table by one route, so both
// find the file the folder holds under another case.
TEST_F(BatchRunTest, EveryRouteFindsADataFileWhoseCaseDiffers)
{
    WriteTable(home.file(QStringLiteral("ROWS.DAT")), 3);  // the label says "rows.dat"
    WriteLabel(35, false);
    const TagoraRun run = Print({});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(ReadAll(portPath).count("^XA"), 3);

    ScopedRecordingPrompter prompts;
    const auto label = OpenLabelFile(labelPath);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->Data(), nullptr);
    EXPECT_EQ(label->Data()->recordCount(), 3);
    EXPECT_TRUE(prompts->prompts.empty());
}

TEST_F(BatchRunTest, DataForOneRunLeavesTheLabelFileAsItWas)
{
    WriteTable(home.file(QStringLiteral("rows.dat")), 5);
    WriteCsv(home.file(QStringLiteral("other.csv")), 3);
    WriteLabel(35, false);
    const QByteArray before = ReadAll(labelPath);
    const TagoraRun run = Print({QStringLiteral("--data"), home.file(QStringLiteral("other.csv")),
                                 QStringLiteral("--quantity"), QStringLiteral("2"), QStringLiteral("--copies"),
                                 QStringLiteral("3")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(ReadAll(labelPath), before);
    const QByteArray jobs = ReadAll(portPath);
    EXPECT_EQ(jobs.count("^XA"), 3);
    EXPECT_TRUE(jobs.contains("^PQ2,,3,"));
}

TEST_F(BatchRunTest, SavedCountersContinueAndValuesStayOut)
{
    WriteTable(home.file(QStringLiteral("rows.dat")), 4);
    WriteLabel(35, true);
    TIniFile::Program().WriteString(QStringLiteral("Parameters"), QStringLiteral("1"), QStringLiteral("Licznik"));
    TagoraRun run = Print({});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(ReadAll(portPath).contains("000100"));
    EXPECT_EQ(StoredCounter(), QStringLiteral("000104"));
    run = Print({QStringLiteral("--records"), QStringLiteral("2-3")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(ReadAll(portPath).contains("000104"));
    EXPECT_EQ(StoredCounter(), QStringLiteral("000106"));
    // A counter given its value on the command line keeps the stored one.
    run = Print({QStringLiteral("--values"), QStringLiteral(";;900000")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(ReadAll(portPath).contains("900000"));
    EXPECT_EQ(StoredCounter(), QStringLiteral("000106"));
}

TEST_F(BatchRunTest, FailuresEndWithAStatusAndOneLine)
{
    WriteTable(home.file(QStringLiteral("rows.dat")), 3);
    WriteLabel(5, true);
    WriteAll(home.file(QStringLiteral("broken.dat")), "not a database at all");
    struct Case {
        const char* what;
        QStringList arguments;
    };
    const Case cases[] = {
        {"missing label", {QStringLiteral("--print"), home.file(QStringLiteral("nope.tgl"))}},
        {"missing data", {QStringLiteral("--print"), labelPath, QStringLiteral("--data"), home.file(QStringLiteral("nope.csv"))}},
        {"table that cannot be opened",
         {QStringLiteral("--print"), labelPath, QStringLiteral("--data"), home.file(QStringLiteral("broken.dat"))}},
        {"port that fails",
         {QStringLiteral("--print"), labelPath, QStringLiteral("--port"), home.file(QStringLiteral("no/dir/out.prn"))}},
    };
    for (const Case& c : cases) {
        const TagoraRun run = RunTagora(c.arguments, home.path());
        ASSERT_TRUE(run.finished) << c.what;
        EXPECT_EQ(run.exitCode, 1) << c.what;
        EXPECT_GE(ErrLines(run).size(), 1) << c.what;
        EXPECT_TRUE(ErrLines(run).last().startsWith(QStringLiteral("tagora: ")) || ErrLines(run).size() == 1)
            << c.what << run.err.toStdString();
    }
    EXPECT_EQ(StoredCounter(), QStringLiteral("000100"));
    // A table that cannot be opened, given or the label's own (gone): one
    // line naming the table, with the reader's reason.
    QFile::remove(home.file(QStringLiteral("rows.dat")));
    const struct {
        QStringList arguments;
        QString table;
    } tables[] = {
        {{QStringLiteral("--print"), labelPath, QStringLiteral("--data"), home.file(QStringLiteral("broken.dat"))},
         home.file(QStringLiteral("broken.dat"))},
        {{QStringLiteral("--print"), labelPath}, QStringLiteral("rows.dat")},
    };
    for (const auto& t : tables) {
        const TagoraRun run = RunTagora(t.arguments, home.path());
        EXPECT_EQ(run.exitCode, 1) << t.table.toStdString();
        const QStringList lines = ErrLines(run);
        ASSERT_EQ(lines.size(), 1) << run.err.toStdString();
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("tagora: the table of %1 could not be opened: ").arg(t.table)))
            << run.err.toStdString();
    }
}

TEST_F(BatchRunTest, JobThatDoesNotGetThroughByTheEndIsAFailure)
{
    // Both ports take the writes and find only when the job ends that the
    // bytes went nowhere: a file port on a full device (its writes are
    // gathered until the end) and a network printer that stopped reading.
    ASSERT_TRUE(QFile::exists(QStringLiteral("/dev/full")));
    DeafListener deaf;
    ASSERT_TRUE(deaf.ok());
    TIniFile::Program().WriteInteger(QStringLiteral("PortSettings"), QStringLiteral("SocketWriteTimeout"), 300);
    // A job of some kilobytes: more than the deaf printer's window, less
    // than what the sender may queue.
    WriteTable(home.file(QStringLiteral("rows.dat")), 40);
    WriteLabel(5, false);
    const TagoraRun sized = Print({});
    ASSERT_EQ(sized.exitCode, 0);
    ASSERT_GT(ReadAll(portPath).size(), 6000);
    for (const QString& port : {QStringLiteral("/dev/full"), QStringLiteral("socket://127.0.0.1:%1").arg(deaf.port())}) {
        const TagoraRun run = RunTagora({QStringLiteral("--print"), labelPath, QStringLiteral("--port"), port}, home.path());
        ASSERT_TRUE(run.finished) << port.toStdString();
        EXPECT_EQ(run.exitCode, 1) << port.toStdString() << ": " << run.err.toStdString();
        EXPECT_FALSE(ErrLines(run).isEmpty()) << port.toStdString();
    }
}

TEST_F(BatchRunTest, SerialPortNamedForTheRunTakesTheSerialSettings)
{
    // The label's own port is a printer port; the line named on the command
    // line still runs at the [PortSettings] speed. (A pseudo-terminal keeps
    // the speed it is given; its data bits and parity are fixed.)
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const QString line = QString::fromLocal8Bit(::ptsname(master));
    const int watch = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(watch, 0);
    TIniFile ini = TIniFile::Program();
    ini.WriteInteger(QStringLiteral("PortSettings"), QStringLiteral("BaudRate"), 9600);
    ini.WriteString(QStringLiteral("Ports"), QStringLiteral("COM7"), line);
    WriteTable(home.file(QStringLiteral("rows.dat")), 3);
    WriteLabel(5, false);
    for (const QString& port : {line, QStringLiteral("COM7:")}) {
        termios t{};
        ASSERT_EQ(::tcgetattr(watch, &t), 0);
        cfsetospeed(&t, B38400);
        cfsetispeed(&t, B38400);
        ASSERT_EQ(::tcsetattr(watch, TCSANOW, &t), 0);
        const TagoraRun run = RunTagora({QStringLiteral("--print"), labelPath, QStringLiteral("--port"), port}, home.path());
        ASSERT_TRUE(run.finished) << port.toStdString();
        EXPECT_EQ(run.exitCode, 0) << port.toStdString() << ": " << run.err.toStdString();
        ASSERT_EQ(::tcgetattr(watch, &t), 0);
        EXPECT_EQ(cfgetospeed(&t), speed_t(B9600)) << port.toStdString();
        EXPECT_TRUE(t.c_cflag & CRTSCTS) << port.toStdString();
        char buf[65536];
        pollfd p{master, POLLIN, 0};
        ASSERT_EQ(::poll(&p, 1, 2000), 1) << port.toStdString();
        EXPECT_GT(::read(master, buf, sizeof buf), 0) << port.toStdString();
        while (::poll(&p, 1, 100) == 1 && ::read(master, buf, sizeof buf) > 0) {
        }
    }
    ::close(watch);
    ::close(master);
}

TEST_F(BatchRunTest, DriverModelPrintsToThePortNamedForTheRun)
{
    WriteTable(home.file(QStringLiteral("rows.dat")), 3);
    WriteLabel(28, false);
    const QString configured = home.file(QStringLiteral("default.pdf"));
    TIniFile::Program().WriteString(QStringLiteral("Settings"), QStringLiteral("DefaultDriver"), configured);
    const QString named = home.file(QStringLiteral("run.pdf"));
    WriteAll(named, "older contents");
    TagoraRun run = RunTagora({QStringLiteral("--print"), labelPath, QStringLiteral("--port"), named}, home.path());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString pdf = QString::fromLatin1(ReadAll(named));
    EXPECT_TRUE(pdf.startsWith(QStringLiteral("%PDF"))) << pdf.left(40).toStdString();
    EXPECT_EQ(pdf.count(QRegularExpression(QStringLiteral("/Type /Page\\b"))), 3);
    EXPECT_FALSE(QFile::exists(configured));

    // A queue that is not there fails the run; nothing goes to the
    // configured printer instead.
    const QByteArray server = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", home.file(QStringLiteral("no-scheduler.sock")).toLocal8Bit());
    run = RunTagora({QStringLiteral("--print"), labelPath, QStringLiteral("--port"), QStringLiteral("NoSuchQueue")},
                    home.path());
    if (server.isNull())
        qunsetenv("CUPS_SERVER");
    else
        qputenv("CUPS_SERVER", server);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("NoSuchQueue")) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(configured));
}

TEST_F(BatchRunTest, DriverModelPrintsOnTheQueueNamedForTheRun)
{
    PrivateCupsd cupsd;
    if (!cupsd.ok())
        GTEST_SKIP() << "no private CUPS scheduler: " << cupsd.why().toStdString();
    LoopbackListener printer;
    ASSERT_TRUE(printer.ok());
    ASSERT_TRUE(cupsd.addRawQueue(QStringLiteral("Etykiety"), QStringLiteral("socket://127.0.0.1:%1").arg(printer.port())));
    WriteTable(home.file(QStringLiteral("rows.dat")), 2);
    WriteLabel(28, false);
    const QString configured = home.file(QStringLiteral("default.pdf"));
    TIniFile::Program().WriteString(QStringLiteral("Settings"), QStringLiteral("DefaultDriver"), configured);
    const QByteArray server = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", cupsd.socket().toLocal8Bit());
    const TagoraRun run =
        RunTagora({QStringLiteral("--print"), labelPath, QStringLiteral("--port"), QStringLiteral("Etykiety")}, home.path());
    if (server.isNull())
        qunsetenv("CUPS_SERVER");
    else
        qputenv("CUPS_SERVER", server);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const auto got = printer.waitForConnections(1, 60000);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0].startsWith("%PDF")) << got[0].left(40).toStdString();
    EXPECT_EQ(QString::fromLatin1(got[0]).count(QRegularExpression(QStringLiteral("/Type /Page\\b"))), 2);
    EXPECT_FALSE(QFile::exists(configured));
}

TEST_F(BatchRunTest, InterruptStopsBetweenLabelsClosesThePortAndKeepsCountersRight)
{
    WriteTable(home.file(QStringLiteral("rows.dat")), 100000);
    WriteLabel(35, true);
    SlowPrinter printer;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAGORA_HOME"), home.path());
    process.setProcessEnvironment(env);
    process.start(TagoraBinary(), {QStringLiteral("--print"), labelPath, QStringLiteral("--port"),
                                   QStringLiteral("socket://127.0.0.1:%1").arg(printer.port())});
    ASSERT_TRUE(process.waitForStarted());
    for (int i = 0; i < 200 && printer.received() < 100000; ++i)
        QThread::msleep(20);
    ASSERT_GT(printer.received(), 0);
    ::kill(pid_t(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 130) << process.readAllStandardError().toStdString();
    const QByteArray jobs = printer.take();  // the reader saw the port closed
    const int labels = int(jobs.count("^XZ"));
    EXPECT_GT(labels, 0);
    EXPECT_LT(labels, 100000);
    EXPECT_TRUE(jobs.endsWith("^XZ") || jobs.endsWith("^XZ\r\n")) << jobs.right(40).toStdString();
    // The stored counter follows exactly the labels that went out.
    EXPECT_EQ(StoredCounter(), QStringLiteral("%1").arg(100 + labels, 6, 10, QLatin1Char('0')));
}

TEST(BatchRunOptions, BadOptionsGiveUsage)
{
    ScopedProgramHome home;
    for (const QStringList& args :
         {QStringList{QStringLiteral("--print")}, QStringList{QStringLiteral("--print"), QStringLiteral("a.tgl"),
                                                             QStringLiteral("--quantity"), QStringLiteral("none")},
          QStringList{QStringLiteral("--print"), QStringLiteral("a.tgl"), QStringLiteral("--bogus")}}) {
        const TagoraRun run = RunTagora(args, home.path());
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains("Usage:"));
        EXPECT_TRUE(run.out.isEmpty());
    }
}

}  // namespace

namespace {

TEST_F(BatchRunTest, CurrentRecordIsOneJobOfTheFirstRecord)
{
    WriteTable(home.file(QStringLiteral("rows.dat")), 5);
    WriteLabel(35, false);
    const TagoraRun run = Print({QStringLiteral("--records"), QStringLiteral("current"), QStringLiteral("--quantity"),
                                 QStringLiteral("3")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QByteArray jobs = ReadAll(portPath);
    EXPECT_EQ(jobs.count("^XA"), 1);
    EXPECT_TRUE(jobs.contains(Code(1).toLatin1()));
    EXPECT_FALSE(jobs.contains(Code(2).toLatin1()));
    EXPECT_TRUE(jobs.contains("^PQ3,,1,"));
}

}  // namespace

namespace {

// On a terminal the progress line is redrawn in place (carriage return and
// erase to the end of the line) and ends with the summary.
TEST_F(BatchRunTest, ProgressIsRedrawnOnATerminal)
{
    if (QStandardPaths::findExecutable(QStringLiteral("script")).isEmpty())
        GTEST_SKIP() << "script(1) is not installed";
    WriteTable(home.file(QStringLiteral("rows.dat")), 3000);
    WriteLabel(35, false);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAGORA_HOME"), home.path());
    process.setProcessEnvironment(env);
    const QString command =
        QStringLiteral("'%1' --print '%2' --port '%3'").arg(TagoraBinary(), labelPath, portPath);
    process.start(QStringLiteral("script"), {QStringLiteral("-qec"), command, QStringLiteral("/dev/null")});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    const QByteArray shown = process.readAllStandardOutput();
    EXPECT_TRUE(shown.contains("\r\033[Krecords 3000/3000, labels 3000")) << shown.toStdString();
}

}  // namespace
