#include "core/errors.h"
#include "cupsd_suite.h"
#include "printer/port_list.h"
#include "printer/port_spooler.h"
#include "printer/thermal_printer.h"
#include "settings/lang_resource.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Queue "Etyk1" prints to the listener, "Magazyn" to a printer that is
// not there.
class SpoolerTest : public CupsdSuite {
protected:
    static void SetUpTestSuite()
    {
        StartCupsd();
        if (s_cupsd->ok()
            && !(s_cupsd->addRawQueue("Etyk1", QStringLiteral("socket://127.0.0.1:%1").arg(s_printer->port()))
                 && s_cupsd->addRawQueue("Magazyn", "lpd://127.0.0.1:1/magazyn")))
            s_setupError = "lpadmin could not create the queues";
    }
};

}  // namespace

TEST_F(SpoolerTest, QueueFoundByDeviceUriOrName)
{
    TThermalPrinter p(QStringLiteral("lpd://127.0.0.1:1/magazyn"));
    EXPECT_TRUE(p.SpoolerMode());
    EXPECT_EQ(p.FindSpoolerPrinter(), QStringLiteral("Magazyn"));
    p.SetPort(QStringLiteral("Etyk1"));
    EXPECT_EQ(p.FindSpoolerPrinter(), QStringLiteral("Etyk1"));
    p.SetPort(QStringLiteral("etyk1"));  // exact, like the port comparison it replaces
    EXPECT_TRUE(p.FindSpoolerPrinter().isEmpty());
    p.SetPort(QStringLiteral("USB001"));
    EXPECT_TRUE(p.FindSpoolerPrinter().isEmpty());
}

TEST_F(SpoolerTest, RawJobArrivesByteExact)
{
    const QByteArray data = AllByteValues(100000);
    {
        TThermalPrinter p(QStringLiteral("Etyk1"));
        ASSERT_TRUE(p.SpoolerMode());
        p.OpenPort();
        ASSERT_TRUE(p.IsOpen());
        p.Send(data.left(40000));
        p.Send(data.mid(40000));
        EXPECT_TRUE(p.ClosePort());
    }
    EXPECT_TRUE(prompter->prompts.empty());
    const auto got = s_printer->waitForConnections(++s_jobs, 60000);
    ASSERT_EQ(got.size(), s_jobs);
    EXPECT_EQ(got.back(), data);

    cups_job_t* jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "Etyk1", 0, CUPS_WHICHJOBS_ALL);
    ASSERT_GE(n, 1);
    EXPECT_STREQ(jobs[0].title, "Etykieta");
    EXPECT_STREQ(jobs[0].format, CUPS_FORMAT_RAW);
    cupsFreeJobs(n, jobs);
}

TEST_F(SpoolerTest, AbsentQueueIsReportedWithThePortName)
{
    TThermalPrinter p(QStringLiteral("USB001"));
    p.OpenPort();
    EXPECT_FALSE(p.IsOpen());
    ASSERT_EQ(prompter->prompts.size(), 1u);
    EXPECT_EQ(prompter->prompts[0].caption, GetLangText("strError"));
    EXPECT_TRUE(prompter->prompts[0].text.startsWith("Error USB001: ")) << prompter->prompts[0].text.toStdString();
    try {
        p.Send("x");
        FAIL() << "no error raised";
    } catch (const TagoraError& e) {
        EXPECT_EQ(e.text(), GetLangText("strNoPrinterConnection"));
    }
    EXPECT_EQ(prompter->prompts.size(), 2u);
}

TEST_F(SpoolerTest, SchedulerNotAnsweringGivesItsErrorText)
{
    cupsSetServer("/nonexistent/cups.sock");
    TThermalPrinter p(QStringLiteral("Etyk1"));
    p.OpenPort();
    cupsSetServer(QFile::encodeName(s_cupsd->socket()).constData());
    EXPECT_FALSE(p.IsOpen());
    ASSERT_EQ(prompter->prompts.size(), 1u);
    const QString text = prompter->prompts[0].text;
    EXPECT_TRUE(text.startsWith("Error Etyk1: ")) << text.toStdString();
    EXPECT_GT(text.size(), QString("Error Etyk1: ").size()) << "no reason given";
}

TEST_F(SpoolerTest, InstalledQueuesAreListedAsPorts)
{
    const QStringList queues = ListSpoolerQueues();
    EXPECT_TRUE(queues.contains(QStringLiteral("Etyk1")));
    EXPECT_TRUE(queues.contains(QStringLiteral("Magazyn")));
    const QStringList ports = AvailablePortNames(home.path());
    EXPECT_EQ(ports.mid(ports.size() - queues.size()), queues);
}
