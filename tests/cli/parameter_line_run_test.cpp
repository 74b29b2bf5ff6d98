// The program run from the command line with a parameter line or a
// parameter file: the job bytes it sends, how it ends, and the counters it
// leaves in the label file.
#include "core/ini_file.h"
#include "model/label.h"
#include "model/label_document.h"
#include "model/label_file.h"
#include "model/numerator.h"
#include "model/barcode.h"
#include "printer/loopback_listener.h"
#include "printer/port_device.h"
#include "printer/thermal_printer.h"
#include "printing/parameter_apply.h"
#include "printing/print_state.h"
#include "support/test_env.h"
#include "tagora_process.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QProcessEnvironment>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// A DPL label with a product text, a saved counter and a barcode; the names
// stay clear of the check-letter counter setting.
class CommandLineRunTest : public HomeTest {
protected:
    void SetUp() override
    {
        labelPath = home.file(QStringLiteral("box.tgl"));
        portPath = home.file(QStringLiteral("out.prn"));
        TIniFile ini = TIniFile::Program();
        ini.WriteString(QStringLiteral("Settings"), QStringLiteral("PortName"), portPath);
        ini.WriteString(QStringLiteral("Parameters"), QStringLiteral("1"), QStringLiteral("Towar"));
        ini.WriteString(QStringLiteral("Parameters"), QStringLiteral("2"), QStringLiteral("Kod"));
        ini.WriteString(QStringLiteral("Parameters"), QStringLiteral("3"), QStringLiteral("Opis"));
        WriteLabel(5);
    }

    void WriteLabel(int model)
    {
        TLabel label;
        label.WidthMM = 600;
        label.HeightMM = 400;
        label.Printer = uint8_t(model);
        label.Port.Name = QStringLiteral("LPT1:");
        auto text = [&](const char* name, const char* value, int top) {
            auto* o = static_cast<TNumerator*>(label.Add(std::make_unique<TNumerator>(&label)));
            o->ObjectName = QString::fromLatin1(name);
            o->SetBoundsMM(30, top, 300, 40);
            o->SetText(QString::fromUtf8(value));
            return o;
        };
        text("Towar", "stored product", 20);
        text("Opis", "stored description", 70);
        TNumerator* counter = text("Licznik", "000001", 120);
        counter->IsNumerator = true;
        counter->Step = 1;
        counter->SaveValue = true;
        auto* code = static_cast<TBarCode*>(label.Add(std::make_unique<TBarCode>(&label)));
        code->ObjectName = QStringLiteral("Kod");
        code->SetKind(bc128);
        code->SetBoundsMM(30, 200, 300, 100);
        code->SetText(QStringLiteral("STORED"));
        WriteAll(labelPath, WriteLabelRecord(label));
    }

    // The job the engine sends for this label file with the values of a
    // parameter line, composed in this process.
    QByteArray EngineJob(const QString& line, ParameterLayout layout, int32_t cutterOffset = -1)
    {
        auto label = OpenLabelFile(labelPath);
        EXPECT_NE(label, nullptr);
        if (!label)
            return {};
        if (cutterOffset >= 0)
            label->CutterOffset = cutterOffset;
        PrintState saved = GlobalPrintState();
        GlobalPrintState() = PrintState{};
        GlobalPrintState().SendBitmaps = true;
        QByteArray bytes;
        ThermalPrinter(*label).AttachPort(std::make_unique<MemoryPort>(&bytes));
        const ParameterContext context = ReadParameterContext(TIniFile::Program());
        ApplyParameterLine(*label, ParameterLine(line, layout, context.syntax), context, GlobalPrintState());
        ThermalPrinter(*label).ClosePort();
        GlobalPrintState() = saved;
        return bytes;
    }

    QString StoredText(const QString& name)
    {
        auto label = OpenLabelFile(labelPath);
        TThermalObject* o = label ? label->FindObject(name) : nullptr;
        return o ? o->GetText() : QStringLiteral("<missing>");
    }

    QString labelPath, portPath;
};

TEST_F(CommandLineRunTest, PrintsTheValuesByNameAndEnds)
{
    const QString line = labelPath + QStringLiteral(";D;5;\"AB;12\";;x");
    // Composed before the run moves the saved counter on.
    const QByteArray expected = EngineJob(line, ParameterLayout::CommandLine);
    const TagoraRun run = RunTagora({line}, home.path());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QByteArray job = ReadAll(portPath);
    EXPECT_EQ(job.toStdString(), expected.toStdString());
    EXPECT_TRUE(job.contains("AB;12"));
    EXPECT_TRUE(job.contains("x\r"));
    EXPECT_FALSE(job.contains("stored"));  // product and description replaced, barcode hidden
    EXPECT_EQ(StoredText(QStringLiteral("Licznik")), QStringLiteral("000006"));
    EXPECT_TRUE(job.contains("Q0005\r\n"));
}

TEST_F(CommandLineRunTest, ShellSplitArgumentsAreJoinedBySingleBlanks)
{
    const TagoraRun run = RunTagora({labelPath + QStringLiteral(";D;1;two"), QStringLiteral("words")}, home.path());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(ReadAll(portPath).contains("two words"));
}

TEST_F(CommandLineRunTest, ParameterFileLinesAreJobsWithTheLastOneCutting)
{
    LoopbackListener printer;
    ASSERT_TRUE(printer.ok());
    TIniFile::Program().WriteString(QStringLiteral("Settings"), QStringLiteral("PortName"),
                                    QStringLiteral("socket://127.0.0.1:%1").arg(printer.port()));
    WriteAll(home.file(QStringLiteral("box.par")), "D;1;first\r\nD;2;second\r\nd;3;third\r\n\r\n");
    const TagoraRun run = RunTagora({labelPath}, home.path());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const std::vector<QByteArray> jobs = printer.waitForConnections(3);
    ASSERT_EQ(jobs.size(), 3u);
    // CutterOffset 127 (0.1 mm) is 50 hundredths of an inch; 0 before the last.
    EXPECT_TRUE(jobs[0].contains("\x02" "f000\r\n"));
    EXPECT_TRUE(jobs[1].contains("\x02" "f000\r\n"));
    EXPECT_TRUE(jobs[2].contains("\x02" "f050\r\n"));
    EXPECT_TRUE(jobs[0].contains("first") && jobs[0].contains("Q0001\r\n"));
    EXPECT_TRUE(jobs[1].contains("second") && jobs[1].contains("Q0002\r\n"));
    EXPECT_TRUE(jobs[2].contains("third") && jobs[2].contains("Q0003\r\n"));
    // Counters continue from job to job: 1, then 2 (after one), then 4.
    EXPECT_TRUE(jobs[0].contains("000001"));
    EXPECT_TRUE(jobs[1].contains("000002"));
    EXPECT_TRUE(jobs[2].contains("000004"));
    EXPECT_EQ(StoredText(QStringLiteral("Licznik")), QStringLiteral("000007"));
}

TEST_F(CommandLineRunTest, SavedCountersContinueAcrossRunsAndValuesStayOut)
{
    const QString line = labelPath + QStringLiteral(";D;3;run value;;");
    const QByteArray before = EngineJob(line, ParameterLayout::CommandLine);
    TagoraRun run = RunTagora({line}, home.path());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(ReadAll(portPath), before);
    EXPECT_TRUE(before.contains("000001"));
    EXPECT_EQ(StoredText(QStringLiteral("Licznik")), QStringLiteral("000004"));
    // Neither the value nor the hiding reached the file.
    EXPECT_EQ(StoredText(QStringLiteral("Towar")), QStringLiteral("stored product"));
    EXPECT_EQ(StoredText(QStringLiteral("Kod")), QStringLiteral("STORED"));

    run = RunTagora({line}, home.path());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(ReadAll(portPath).contains("000004"));
    EXPECT_FALSE(ReadAll(portPath).contains("000001"));
    EXPECT_EQ(StoredText(QStringLiteral("Licznik")), QStringLiteral("000007"));
}

TEST_F(CommandLineRunTest, DeadEndsEndWithAStatusAndOneLine)
{
    struct Case {
        const char* what;
        QStringList arguments;
        QByteArray parFile;  // written beside the label when not null
    };
    const Case cases[] = {
        {"missing label", {home.file(QStringLiteral("nope.tgl")) + QStringLiteral(";D;1;x")}, {}},
        {"two fields, no parameter file", {labelPath + QStringLiteral(";D")}, {}},
        {"number of labels not whole", {labelPath + QStringLiteral(";D;2.5;x")}, {}},
        {"bad character code", {labelPath + QStringLiteral(";D;1;||uni||10a4|")}, {}},
        {"empty parameter file", {labelPath}, QByteArray("")},
        {"parameter file without a print", {labelPath}, QByteArray("x;1;a\r\n")},
    };
    for (const Case& c : cases) {
        QFile::remove(home.file(QStringLiteral("box.par")));
        if (!c.parFile.isNull())
            WriteAll(home.file(QStringLiteral("box.par")), c.parFile);
        QFile::remove(portPath);
        const QByteArray labelBefore = ReadAll(labelPath);
        const TagoraRun run = RunTagora(c.arguments, home.path());
        ASSERT_TRUE(run.finished) << c.what;
        EXPECT_EQ(run.exitCode, 1) << c.what;
        EXPECT_EQ(ErrLines(run).size(), 1) << c.what << ": " << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(portPath)) << c.what;
        EXPECT_EQ(ReadAll(labelPath), labelBefore) << c.what;
    }
}

// A line asking for no labels is a print of nothing, said as such: a
// failed status and one line, nothing at the port, the label untouched.
TEST_F(CommandLineRunTest, ZeroLabelsPrintNothingAndFail)
{
    const QByteArray labelBefore = ReadAll(labelPath);
    for (const char* quantity : {"0", " 00 "}) {
        const TagoraRun run = RunTagora({labelPath + QStringLiteral(";D;%1;x").arg(QLatin1String(quantity))}, home.path());
        ASSERT_TRUE(run.finished) << quantity;
        EXPECT_EQ(run.exitCode, 1) << quantity;
        EXPECT_EQ(ErrLines(run), QStringList{QStringLiteral("tagora: nothing was printed: the parameter line asks for 0 labels")})
            << quantity;
        EXPECT_FALSE(QFile::exists(portPath)) << quantity;
        EXPECT_EQ(ReadAll(labelPath), labelBefore) << quantity;
    }
}

// A parameter file stops at a line with a bad number of labels: the lines
// before it are printed and their serial numbers kept, and the message
// names the line without claiming that printed numbers were lost.
TEST_F(CommandLineRunTest, ParameterFileStopsAtALineWithABadNumberOfLabels)
{
    for (const char* quantity : {"0", "x"}) {
        QFile::remove(portPath);
        WriteAll(home.file(QStringLiteral("box.par")), QByteArray("D;1;first\r\nD;") + quantity + ";second\r\n");
        const TagoraRun run = RunTagora({labelPath}, home.path());
        ASSERT_TRUE(run.finished) << quantity;
        EXPECT_EQ(run.exitCode, 1) << quantity;
        EXPECT_EQ(ErrLines(run),
                  QStringList{QStringLiteral("tagora: line 2 of box.par: the parameter line asks for \"%1\" labels, "
                                             "which is not a whole number from 1 up")
                                  .arg(QLatin1String(quantity))})
            << quantity;
        EXPECT_TRUE(ReadAll(portPath).contains("first")) << quantity;
        EXPECT_FALSE(ReadAll(portPath).contains("second")) << quantity;
    }
    EXPECT_EQ(StoredText(QStringLiteral("Licznik")), QStringLiteral("000003"));
}

TEST_F(CommandLineRunTest, PortThatFailsIsAFailure)
{
    TIniFile::Program().WriteString(QStringLiteral("Settings"), QStringLiteral("PortName"),
                                    home.file(QStringLiteral("no/such/folder/out.prn")));
    const TagoraRun run = RunTagora({labelPath + QStringLiteral(";D;2;x")}, home.path());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(run.err.isEmpty());
    EXPECT_TRUE(QString::fromLocal8Bit(run.err).contains(QString::fromLocal8Bit(std::strerror(ENOENT))))
        << run.err.toStdString();
    // Nothing printed, so the counter stays where it was.
    EXPECT_EQ(StoredText(QStringLiteral("Licznik")), QStringLiteral("000001"));
}

TEST_F(CommandLineRunTest, JobThatDoesNotGetThroughIsAFailure)
{
    // A full device refuses the first write; a network printer that stopped
    // reading takes the writes, and its port finds the job undelivered only
    // at the end. A parameter file stops at the first such job.
    ASSERT_TRUE(QFile::exists(QStringLiteral("/dev/full")));
    DeafListener deaf;
    ASSERT_TRUE(deaf.ok());
    TIniFile ini = TIniFile::Program();
    ini.WriteInteger(QStringLiteral("PortSettings"), QStringLiteral("SocketWriteTimeout"), 300);
    // A job of some kilobytes: more than the deaf printer's window, less
    // than what the sender may queue.
    const QString longValue(6000, QLatin1Char('x'));
    for (const QString& port : {QStringLiteral("/dev/full"), QStringLiteral("socket://127.0.0.1:%1").arg(deaf.port())}) {
        ini.WriteString(QStringLiteral("Settings"), QStringLiteral("PortName"), port);
        QFile::remove(home.file(QStringLiteral("box.par")));
        TagoraRun run = RunTagora({labelPath + QStringLiteral(";D;2;") + longValue}, home.path());
        ASSERT_TRUE(run.finished) << port.toStdString();
        EXPECT_EQ(run.exitCode, 1) << port.toStdString() << ": " << run.err.toStdString();
        EXPECT_FALSE(ErrLines(run).isEmpty()) << port.toStdString();

        WriteAll(home.file(QStringLiteral("box.par")), "D;1;" + longValue.toLatin1() + "\r\nD;1;second\r\n");
        run = RunTagora({labelPath}, home.path());
        ASSERT_TRUE(run.finished) << port.toStdString();
        EXPECT_EQ(run.exitCode, 1) << port.toStdString() << ": " << run.err.toStdString();
        // The port's reason, then the serial numbers the job may have lost;
        // the second line of the file is never tried.
        ASSERT_EQ(ErrLines(run).size(), 2) << port.toStdString() << ": " << run.err.toStdString();
        EXPECT_TRUE(ErrLines(run).last().contains(QStringLiteral("skipped"))) << run.err.toStdString();
    }
}

TEST(CommandLineProgram, HelpVersionUsageAndEditor)
{
    ScopedProgramHome home;
    TagoraRun run = RunTagora({QStringLiteral("--help")}, home.path());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains("--records"));
    EXPECT_TRUE(run.err.isEmpty());
    run = RunTagora({QStringLiteral("--version")}, home.path());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, QByteArray("Tagora 2.97\n"));
    run = RunTagora({QStringLiteral("--print"), QStringLiteral("x.tgl"), QStringLiteral("--records"),
                     QStringLiteral("sometimes")},
                    home.path());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("Usage:"));
    // The designer without a display: the program says so instead of waiting.
    run = RunTagora({}, home.path());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("designer"));
    // A label with nothing to print opens in the designer, which needs one too.
    run = RunTagora({QStringLiteral(TAGORA_SOURCE_DIR "/resources/examples/dpl.tgl")}, home.path());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("display"));
    // So do several labels given at once, as a file manager passes them.
    run = RunTagora({QStringLiteral(TAGORA_SOURCE_DIR "/resources/examples/dpl.tgl"),
                     QStringLiteral(TAGORA_SOURCE_DIR "/resources/examples/zpl.tgl")},
                    home.path());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("display")) << run.err.toStdString();
}

}  // namespace

namespace {

// Fast database printing sends only the fields of a record after the first
// one; a parameter line's values may go to any object, so every job of a
// parameter file sends the whole format with its own values.
TEST_F(CommandLineRunTest, FastPrintingStillSendsEveryParameterLineWhole)
{
    LoopbackListener printer;
    ASSERT_TRUE(printer.ok());
    TIniFile ini = TIniFile::Program();
    ini.WriteBool(QStringLiteral("Settings"), QStringLiteral("FastDatabasePrinting"), true);
    ini.WriteString(QStringLiteral("Settings"), QStringLiteral("PortName"),
                    QStringLiteral("socket://127.0.0.1:%1").arg(printer.port()));
    WriteAll(home.file(QStringLiteral("box.par")), "D;1;first\r\nD;1;second\r\n");
    const TagoraRun run = RunTagora({labelPath}, home.path());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const std::vector<QByteArray> jobs = printer.waitForConnections(2);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_TRUE(jobs[0].contains("\x02L\r"));
    EXPECT_TRUE(jobs[0].contains("first"));
    EXPECT_TRUE(jobs[1].contains("\x02L\r"));
    EXPECT_TRUE(jobs[1].contains("second")) << jobs[1].toStdString();
}

}  // namespace

namespace {

// Two prints of the same label at once - a parameter file of twenty jobs
// and a command line of three labels started while it runs: the second waits
// for the first to store its counters, so no serial number is printed twice.
TEST_F(CommandLineRunTest, SimultaneousRunsNeverShareASerialNumber)
{
    LoopbackListener printer;
    ASSERT_TRUE(printer.ok());
    TIniFile::Program().WriteString(QStringLiteral("Settings"), QStringLiteral("PortName"),
                                    QStringLiteral("socket://127.0.0.1:%1").arg(printer.port()));
    QByteArray par;
    for (int i = 0; i < 20; ++i)
        par += "D;1;x\r\n";
    WriteAll(home.file(QStringLiteral("box.par")), par);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAGORA_HOME"), home.path());
    QProcess file, line;
    file.setProcessEnvironment(env);
    line.setProcessEnvironment(env);
    file.start(TagoraBinary(), {labelPath});
    ASSERT_TRUE(file.waitForStarted());
    // Under way: its first jobs have reached the printer.
    printer.waitForConnections(2);
    line.start(TagoraBinary(), {labelPath + QStringLiteral(";D;3;x")});
    for (QProcess* p : {&file, &line}) {
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    const std::vector<QByteArray> jobs = printer.waitForConnections(21);
    ASSERT_EQ(jobs.size(), 21u);
    QSet<QByteArray> serials;
    // The counter's text record: its value, then the printer's step "+01".
    const QRegularExpression counter(QStringLiteral("(\\d{6})\r\n\\+01\r\n"));
    for (const QByteArray& job : jobs) {
        const QRegularExpressionMatch m = counter.match(QString::fromLatin1(job));
        ASSERT_TRUE(m.hasMatch());
        serials.insert(m.captured(1).toLatin1());
    }
    EXPECT_EQ(serials.size(), 21);
    EXPECT_EQ(StoredText(QStringLiteral("Licznik")), QStringLiteral("000024"));
}

}  // namespace
