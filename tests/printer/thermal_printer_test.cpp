#include "core/errors.h"
#include "core/ini_file.h"
#include "printer/dpl_vocabulary.h"
#include "printer/thermal_printer.h"
#include "scripted_port.h"
#include "settings/lang_resource.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace {

class DriverTest : public HomeTest {
protected:
    ScriptedPortLog log;
    ScopedRecordingPrompter prompter;

    ScriptedPort* Attach(TThermalPrinter& p, qint64 chunk = 32000)
    {
        auto port = std::make_unique<ScriptedPort>(&log, chunk);
        ScriptedPort* raw = port.get();
        p.AttachPort(std::move(port));
        return raw;
    }

    void TearDown() override { TThermalPrinter::SetControlCharacters(false); }
};

QByteArray Pattern(int size)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char(i * 7 + i / 256);
    return b;
}

}  // namespace

TEST_F(DriverTest, ConstructionReadsSerialParametersAndPreset)
{
    TIniFile ini = TIniFile::Program();
    ini.WriteInteger("PortSettings", "BaudRate", 9600);
    ini.WriteInteger("PortSettings", "ByteSize", 7);
    ini.WriteInteger("PortSettings", "Parity", 2);

    TThermalPrinter byNumber(3);
    EXPECT_EQ(byNumber.PortNumber(), 3);
    EXPECT_EQ(byNumber.BaudRate, 9600);
    EXPECT_EQ(byNumber.ByteSize, 7);
    EXPECT_EQ(byNumber.Parity, 2);
    EXPECT_EQ(byNumber.Type, 0);
    EXPECT_TRUE(byNumber.PortName.isEmpty());
    EXPECT_FALSE(byNumber.SpoolerMode());

    TThermalPrinter serial(QStringLiteral("COM2:"));
    EXPECT_EQ(serial.BaudRate, 9600);
    EXPECT_FALSE(serial.SpoolerMode());
    EXPECT_EQ(serial.Type, 0);
    EXPECT_EQ(serial.DpiClass(), 0);
    EXPECT_DOUBLE_EQ(serial.Factors().DotsPer105, 200.0 / 105);
    EXPECT_DOUBLE_EQ(serial.Factors().DpiRatio, 1.0);
    EXPECT_DOUBLE_EQ(serial.Factors().InverseDpiRatio, 1.0);
    EXPECT_DOUBLE_EQ(serial.Factors().DotSizeTenthMm, 1.27);
    EXPECT_EQ(dpl::StoreFormat(), QByteArray("sBLABEL\r"));
    EXPECT_EQ(dpl::Attribute1(), QByteArray("A1\r\n"));

    TThermalPrinter spooler(QStringLiteral("USB001"));
    EXPECT_EQ(spooler.BaudRate, 38400);  // only serial ports read the line settings
    EXPECT_TRUE(spooler.SpoolerMode());

    spooler.SetModel(7);
    EXPECT_EQ(spooler.DpiClass(), 3);
    EXPECT_DOUBLE_EQ(spooler.Factors().DpiRatio, 2.0);
    EXPECT_EQ(spooler.GetModelName(), QStringLiteral("Citizen CLP 6401 (400 dpi)"));
}

TEST_F(DriverTest, SpoolerModeByPortName)
{
    const struct {
        const char* name;
        bool spooler;
    } cases[] = {
        {"COM2:", false}, {"com10:", false}, {"LPT1:", false}, {"C:\\etykiety\\out.prn", false},
        {"\\\\serwer\\drukarka", false}, {"/dev/ttyUSB0", false}, {"/tmp/out.prn", false},
        {"socket://10.0.0.5:9100", false}, {"socket://printer.company.com", false},
        {"USB001", true}, {"Zebra_Magazyn", true}, {"usb://Datamax/E-4205?serial=1", true}, {"", false},
    };
    TThermalPrinter p(1);
    for (const auto& c : cases) {
        p.SetPort(QString::fromUtf8(c.name));
        EXPECT_EQ(p.SpoolerMode(), c.spooler) << c.name;
    }
}

TEST_F(DriverTest, WritesInChunksOfThePortBufferSize)
{
    TThermalPrinter p(QStringLiteral("COM1:"));
    Attach(p, 12000);
    const QByteArray data = Pattern(70000);
    p.Send(data);
    ASSERT_EQ(log.writes.size(), 6u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(log.writes[i].size(), 12000);
    EXPECT_EQ(log.writes[5].size(), 10000);
    EXPECT_EQ(log.accepted, data);
    EXPECT_TRUE(prompter->prompts.empty());

    log = {};
    p.Send(Pattern(24000));
    EXPECT_EQ(log.writes.size(), 2u);  // no empty remainder
}

TEST_F(DriverTest, RetrySendsOnlyWhatThePortDidNotTake)
{
    TThermalPrinter p(QStringLiteral("COM1:"));
    ScriptedPort* port = Attach(p, 12000);
    port->shortWrites = {{1, 5000}, {2, -1}};
    prompter->answers = {Answer::Retry, Answer::Retry};
    const QByteArray data = Pattern(30000);
    p.Send(data);

    ASSERT_EQ(prompter->prompts.size(), 2u);
    EXPECT_EQ(prompter->prompts[0].kind, "retryCancel");
    EXPECT_EQ(prompter->prompts[0].caption, GetLangText("strError"));
    EXPECT_EQ(prompter->prompts[0].text, GetLangText("strNoPrinterConnection"));
    // The second chunk went out 5000 bytes in: the retries carry on from
    // there, the chunk boundaries stay, and the printer gets every byte once.
    ASSERT_EQ(log.writes.size(), 5u);
    EXPECT_EQ(log.writes[1], data.mid(12000, 12000));
    EXPECT_EQ(log.writes[2], data.mid(17000, 7000));
    EXPECT_EQ(log.writes[3], data.mid(17000, 7000));
    EXPECT_EQ(log.writes[4], data.mid(24000));
    EXPECT_EQ(log.accepted, data);
}

TEST_F(DriverTest, CancelClosesThePortAndRaisesNoConnection)
{
    TThermalPrinter p(QStringLiteral("COM1:"));
    ScriptedPort* port = Attach(p, 100);
    port->shortWrites = {{1, 0}};
    prompter->answers = {Answer::Cancel};
    try {
        p.Send(Pattern(250));
        FAIL() << "no error raised";
    } catch (const TagoraError& e) {
        EXPECT_EQ(e.text(), GetLangText("strNoPrinterConnection"));
    }
    EXPECT_TRUE(log.closed);
    EXPECT_FALSE(p.IsOpen());
    EXPECT_EQ(log.accepted, Pattern(100));  // the cancelled chunk and the rest never went out
}

TEST_F(DriverTest, SpoolerWritesWholeBufferAndRetriesAllOfIt)
{
    TThermalPrinter p(QStringLiteral("USB001"));
    ScriptedPort* port = Attach(p, 100);
    port->shortWrites = {{0, 10}};
    prompter->answers = {Answer::Retry};
    p.Send(Pattern(250));
    ASSERT_EQ(log.writes.size(), 2u);
    EXPECT_EQ(log.writes[0], Pattern(250));
    EXPECT_EQ(log.writes[1], Pattern(250));
}

TEST_F(DriverTest, SendBufferNeedsAnOpenPortWhileSendAsksRetry)
{
    TThermalPrinter p(QStringLiteral("COM1:"));
    p.ClosePort();
    try {
        p.SendBuffer("x", 1);
        FAIL() << "no error raised";
    } catch (const TagoraError& e) {
        EXPECT_EQ(e.text(), GetLangText("strPortNotOpened"));
    }
    EXPECT_TRUE(prompter->prompts.empty());
    EXPECT_THROW(p.Send("x"), TagoraError);
    ASSERT_EQ(prompter->prompts.size(), 1u);
    EXPECT_EQ(prompter->prompts[0].kind, "retryCancel");
}

TEST_F(DriverTest, ControlCharactersAndPrinterQueries)
{
    TThermalPrinter p(QStringLiteral("COM1:"));
    Attach(p);
    EXPECT_EQ(dpl::Reset(), QByteArray("\x01#"));
    EXPECT_EQ(dpl::StartLabel(), QByteArray("\x02L\r\n"));
    TThermalPrinter::SetControlCharacters(true);
    EXPECT_EQ(dpl::Reset(), QByteArray("^#"));
    EXPECT_EQ(dpl::ImageLoad(), QByteArray("~I"));
    EXPECT_EQ(dpl::Stx("WF"), QByteArray("~WF"));
    EXPECT_EQ(TThermalPrinter::Soh(), '^');

    log.toRead = "Y";
    EXPECT_TRUE(p.TestConnection());
    EXPECT_EQ(log.accepted, QByteArray("\x02k"));  // always STX
    log.accepted.clear();
    EXPECT_FALSE(p.TestConnection());  // no answer
    log.toRead = "N";
    EXPECT_FALSE(p.TestConnection());
    log.accepted.clear();
    EXPECT_TRUE(p.QueryMemory());
    EXPECT_EQ(log.accepted, QByteArray("~w\r\n"));
}

TEST_F(DriverTest, ClearMemoryByType)
{
    const struct {
        int type;
        QByteArray bytes;
    } cases[] = {
        {2, "\x01" "EX\r\n"},
        {35, "^XA\r\n^IDR:*.*^FS\r\n^XZ\r\n"},
        {0, "\x02qB\x02qC"},
        {9, "\x02qA\x02qB"},
        {5, "\x02Q"},
    };
    TThermalPrinter p(QStringLiteral("COM1:"));
    Attach(p);
    for (const auto& c : cases) {
        log.accepted.clear();
        p.SetModel(c.type);
        p.ClearMemory();
        EXPECT_EQ(log.accepted, c.bytes) << c.type;
    }
}
