#include "core/errors.h"
#include "core/ini_file.h"
#include "mono_pattern.h"
#include "printer/dpl_vocabulary.h"
#include "core/pcx_encoder.h"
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

// 400 x 115 whose packed bytes all lie below 192 and never repeat their
// neighbour, so each is written as itself; the two spare zero bytes of a
// row make one run: 128 + 115 x 52 bytes.
QImage StripedPicture()
{
    QImage img(400, 115, QImage::Format_Mono);
    img.setColorTable(MakeMonochromePalette());
    for (int y = 0; y < img.height(); ++y)
        for (int j = 0; j < 50; ++j)
            img.scanLine(y)[j] = uchar(1 + (j * 7 + y * 3) % 189);
    return img;
}
constexpr int kStripedPcxSize = 128 + 115 * 52;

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

TEST_F(DriverTest, PcxDownloadHeadersPerFamily)
{
    const QImage picture = StripedPicture();
    const QByteArray pcx = EncodePcx(picture);
    ASSERT_EQ(pcx.size(), kStripedPcxSize);
    const QByteArray size = QByteArray::number(kStripedPcxSize);
    const struct {
        int type;
        bool mirrored;
        QByteArray bytes;
    } cases[] = {
        {0, false, "\x02" "IBP$BM$001\r" + pcx},
        {8, true, "\x02" "ICp$BM$001\r" + pcx},   // Datamax: module C, mirrored
        {10, false, "\x02" "ICP$BM$001\r" + pcx},  // new Citizen
        {13, false, "\x02" "IP$BM$001\r" + pcx},   // no module letter
        {2, false, "\x01" "DP" + size + ",$BM$001\r\n" + pcx},
        {3, false, "\033GP0" + size + "," + pcx},
        {24, false, "DOWNLOAD \"$BM$001\"," + size + "," + pcx + "\r\n"},
        {31, false, "GK\"$BM$001\"\r\nGM\"$BM$001\"" + size + "\r\n" + pcx + "\r\n"},
        {35, false, ""},
    };
    TThermalPrinter p(QStringLiteral("COM1:"));
    Attach(p);
    for (const auto& c : cases) {
        log.accepted.clear();
        p.SetModel(c.type);
        TThermalPrinter::SetImageBytesSent(100);
        p.DownloadPcxImage(picture, QStringLiteral("$BM$001"), false, c.mirrored, false, 1.0, 1.0);
        EXPECT_EQ(log.accepted, c.bytes) << c.type;
        EXPECT_EQ(TThermalPrinter::ImageBytesSent(), 100 + kStripedPcxSize) << c.type;
    }
}

TEST_F(DriverTest, Type1ModuleLetterDependsOnPictureBytesAlreadySent)
{
    TThermalPrinter p(QStringLiteral("COM1:"));
    Attach(p);
    p.SetModel(1);
    const struct {
        qint64 sent;
        char module;
    } cases[] = {{50000, 'B'}, {1000, 'A'}, {55000 - 2 * kStripedPcxSize - 1, 'A'}, {55000 - 2 * kStripedPcxSize, 'B'}};
    for (const auto& c : cases) {
        log.accepted.clear();
        TThermalPrinter::SetImageBytesSent(c.sent);
        p.DownloadPcxImage(StripedPicture(), QStringLiteral("P"), false, false, false, 1.0, 1.0);
        EXPECT_EQ(log.accepted.left(5), QByteArray("\x02I") + c.module + "PP") << c.sent;
    }
}

TEST_F(DriverTest, PcxDownloadScalesToPrinterDots)
{
    TThermalPrinter p(QStringLiteral("COM1:"));
    Attach(p);
    p.DownloadPcxImage(MonoPattern({"#.#..", "....."}), QStringLiteral("X"), false, false, false, 1.5, 2.0);
    const QByteArray pcx = log.accepted.mid(int(qstrlen("\x02IBPX\r")));
    // 5 x 2 pixels at 2.0 x 1.5 -> 10 x 3 dots (round half to even).
    EXPECT_EQ(pcx, EncodePcx(MonoPattern({"##..##....", "##..##....", ".........."})));
}

TEST_F(DriverTest, HexImageDownload)
{
    TThermalPrinter p(QStringLiteral("COM1:"));
    Attach(p);
    p.SetModel(13);
    p.DownloadHexImage(MonoPattern({"#....", "....#"}), QStringLiteral("$BM$002"), false, true, false, 1.0, 2.0);
    EXPECT_EQ(log.accepted, QByteArray("\x02IF$BM$002\r\n" "8002" "00C0" "8002" "C000" "FFFF\r"));

    log.accepted.clear();
    p.SetModel(37);
    p.DownloadHexImage(MonoPattern({"#"}), QStringLiteral("A"), false, false, false, 1.0, 1.0);
    EXPECT_EQ(log.accepted, QByteArray("\x02ICFA\r\n" "8001" "80" "FFFF\r"));
}
