#include "core/errors.h"
#include "core/ini_file.h"
#include "cupsd_suite.h"
#include "printer/port_ipp.h"
#include "printer/port_names.h"
#include "printer/thermal_printer.h"
#include "settings/lang_resource.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

QString QueueUri(int port, const char* path)
{
    return QStringLiteral("ipp://127.0.0.1:%1%2").arg(port).arg(QLatin1String(path));
}

// A print server of the test's own on a loopback TCP port, its queue
// "Etyk1" printing to a listener, the class "Grupa" holding that queue and
// "Wstrzymana" refusing jobs.
class IppQueueTest : public CupsdSuite {
protected:
    static void SetUpTestSuite()
    {
        StartCupsd(true);
        if (!s_cupsd->ok())
            return;
        const QString device = QStringLiteral("socket://127.0.0.1:%1").arg(s_printer->port());
        const std::pair<const char*, QStringList> steps[] = {
            {"lpadmin", {"-p", "Etyk1", "-v", device, "-E"}},
            {"lpadmin", {"-p", "Etyk1", "-c", "Grupa"}},
            {"cupsaccept", {"Grupa"}},
            {"cupsenable", {"Grupa"}},
            {"lpadmin", {"-p", "Wstrzymana", "-v", device, "-E"}},
            {"cupsreject", {"Wstrzymana"}},
        };
        for (const auto& [program, arguments] : steps) {
            if (!s_cupsd->admin(program, arguments)) {
                s_setupError = program + (" " + arguments.join(' ')).toStdString();
                return;
            }
        }
    }
    static QString Uri(const char* path) { return QueueUri(s_cupsd->tcpPort(), path); }
};

}  // namespace

TEST(IppQueueUri, ClassifiedAndParsed)
{
    const struct {
        const char* name;
        PortKind kind;
        bool valid;
        const char* host;
        int port;
        bool encrypted;
        const char* queue;
    } cases[] = {
        {"ipp://druk.example:8631/printers/Etyk1", PortKind::Ipp, true, "druk.example", 8631, false, "Etyk1"},
        {"ipp://10.0.0.5/classes/Linia_2", PortKind::Ipp, true, "10.0.0.5", 631, false, "Linia_2"},
        {"IPPS://[::1]/printers/zebra", PortKind::Ipp, true, "::1", 631, true, "zebra"},
        {"ipp://host/printers/a%2Fb", PortKind::Ipp, false, "", 0, false, ""},
        // A slip in a queue address is still one: it gets its own message.
        {"ipp://host/printers/", PortKind::Ipp, false, "", 0, false, ""},
        {"ipp://host:99999/printers/q", PortKind::Ipp, false, "", 0, false, ""},
        {"ipp://host:x/printers/q", PortKind::Ipp, false, "", 0, false, ""},
        {"ipp:///printers/q", PortKind::Ipp, false, "", 0, false, ""},
        {"ipp://host/printers/q?waitjob=false", PortKind::Ipp, false, "", 0, false, ""},
        {"ipp://host/printers/two words", PortKind::Ipp, false, "", 0, false, ""},
        {"ipp://host/Printers/q", PortKind::Ipp, false, "", 0, false, ""},  // the server's paths are lower case
        // A printer's own address stays the device URI of a local queue.
        {"ipp://printer.local/ipp/print", PortKind::Spooler, false, "", 0, false, ""},
        {"ipp://printer.local", PortKind::Spooler, false, "", 0, false, ""},
        {"socket://host/printers/q", PortKind::Socket, false, "", 0, false, ""},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(ClassifyPortName(name), c.kind) << c.name;
        const IppQueueAddress a = ParseIppQueueUri(name);
        EXPECT_EQ(a.valid, c.valid) << c.name;
        if (!c.valid)
            continue;
        EXPECT_EQ(a.host, QString::fromUtf8(c.host)) << c.name;
        EXPECT_EQ(a.port, c.port) << c.name;
        EXPECT_EQ(a.encrypted, c.encrypted) << c.name;
        EXPECT_EQ(a.queue, QString::fromUtf8(c.queue)) << c.name;
    }
}

TEST_F(HomeTest, IppServerThatNeverAnswersIsGivenUp)
{
    // Takes the connection and never reads or answers: the wait for the
    // server is bounded by the port's time-out, not endless.
    TIniFile::Program().WriteInteger("PortSettings", "SocketWriteTimeout", 500);
    DeafListener server;
    ASSERT_TRUE(server.ok());
    QString error;
    EXPECT_EQ(OpenIppQueueJob(QueueUri(server.port(), "/printers/Etyk1"), &error), nullptr);
    EXPECT_TRUE(error.startsWith(QStringLiteral("print server 127.0.0.1:%1 did not answer (").arg(server.port())))
        << error.toStdString();
}

TEST_F(IppQueueTest, RawJobArrivesByteExactThroughQueueClassAndEncryptedLink)
{
    const QByteArray data = AllByteValues(70000);  // every byte value, NUL and ESC among them
    const QString encrypted = QStringLiteral("ipps://127.0.0.1:%1/printers/Etyk1").arg(s_cupsd->tcpPort());
    for (const QString& uri : {Uri("/printers/Etyk1"), Uri("/classes/Grupa"), encrypted}) {
        const std::string what = uri.toStdString();
        {
            TThermalPrinter p(uri);
            EXPECT_FALSE(p.SpoolerMode());
            p.OpenPort();
            ASSERT_TRUE(p.IsOpen()) << what << ": " << p.OpenError().toStdString();
            p.Send(data.left(40000));
            p.Send(data.mid(40000));
            EXPECT_TRUE(p.ClosePort()) << what;
        }
        EXPECT_TRUE(prompter->prompts.empty()) << what;
        const auto got = s_printer->waitForConnections(++s_jobs, 60000);
        ASSERT_EQ(got.size(), s_jobs) << what;
        EXPECT_EQ(got.back(), data) << what;
    }
    cups_job_t* jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "Etyk1", 0, CUPS_WHICHJOBS_ALL);
    ASSERT_GE(n, 1);
    EXPECT_STREQ(jobs[0].title, "Etykieta");
    EXPECT_STREQ(jobs[0].format, CUPS_FORMAT_RAW);
    cupsFreeJobs(n, jobs);
}

TEST_F(IppQueueTest, PortClosedWithoutAByteIsNoFailure)
{
    QString error;
    auto port = OpenIppQueueJob(Uri("/printers/Etyk1"), &error);
    ASSERT_TRUE(port) << error.toStdString();
    EXPECT_TRUE(port->close()) << port->errorText().toStdString();
    EXPECT_TRUE(port->errorText().isEmpty());
}

TEST_F(IppQueueTest, OpenFailuresSayWhatAndWhere)
{
    const int port = s_cupsd->tcpPort();
    const int dead = RefusingPort();
    const struct {
        QString uri;
        QString expected;
    } cases[] = {
        {Uri("/printers/"), "not an ipp://host[:port]/printers/NAME address"},
        {QueueUri(dead, "/printers/Etyk1"), QStringLiteral("print server 127.0.0.1:%1 not reachable (").arg(dead)},
        {Uri("/printers/Brak"), QStringLiteral("no queue Brak on print server 127.0.0.1:%1").arg(port)},
        {Uri("/printers/Wstrzymana"),
         QStringLiteral("queue Wstrzymana on print server 127.0.0.1:%1 does not accept jobs").arg(port)},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_EQ(OpenIppQueueJob(c.uri, &error), nullptr) << c.uri.toStdString();
        EXPECT_TRUE(error.startsWith(c.expected)) << c.uri.toStdString() << ": " << error.toStdString();
    }
}

TEST_F(IppQueueTest, UnknownQueueFailsThePrintWithTheReason)
{
    const QString reason = QStringLiteral("no queue Brak on print server 127.0.0.1:%1").arg(s_cupsd->tcpPort());
    TThermalPrinter p(Uri("/printers/Brak"));
    p.OpenPort();
    EXPECT_FALSE(p.IsOpen());
    try {
        p.Send("^XA^XZ");
        FAIL() << "the print went on";
    } catch (const TagoraError& e) {
        EXPECT_EQ(e.text(), GetLangText("strNoPrinterConnection") + " (" + reason + ")");
    }
    ASSERT_EQ(prompter->prompts.size(), 1u);
    EXPECT_EQ(prompter->prompts[0].kind, "retryCancel");
}

// Its own server, since the test takes it down in the middle of a job.
TEST_F(HomeTest, JobCutOffByTheServerIsNotReportedAsPrinted)
{
    TIniFile::Program().WriteInteger("PortSettings", "SocketWriteTimeout", 2000);
    LoopbackListener printer;
    PrivateCupsd cupsd(true);
    if (!cupsd.ok())
        GTEST_SKIP() << "no private CUPS scheduler: " << cupsd.why().toStdString();
    ASSERT_TRUE(cupsd.addRawQueue("Etyk1", QStringLiteral("socket://127.0.0.1:%1").arg(printer.port())));
    ScopedRecordingPrompter prompter;
    bool closed = true;
    bool thrown = false;
    {
        TThermalPrinter p(QueueUri(cupsd.tcpPort(), "/printers/Etyk1"));
        p.OpenPort();
        ASSERT_TRUE(p.IsOpen()) << p.OpenError().toStdString();
        p.Send(AllByteValues(40000));
        cupsd.stop();
        try {
            p.Send(AllByteValues(400000));
            closed = p.ClosePort();
        } catch (const TagoraError&) {
            thrown = true;
        }
    }
    EXPECT_TRUE(thrown || !closed) << "a job the server never took was reported as sent";
    ASSERT_FALSE(prompter->prompts.empty());
    const QString text = prompter->prompts.back().text;
    EXPECT_TRUE(text.contains(QStringLiteral("print server 127.0.0.1:%1").arg(cupsd.tcpPort()))) << text.toStdString();
    EXPECT_TRUE(printer.waitForConnections(1, 500).empty()) << "the printer got bytes of a cut-off job";
}
