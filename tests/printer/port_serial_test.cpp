#include "core/errors.h"
#include "core/ini_file.h"
#include "loopback_listener.h"
#include "printer/port_serial.h"
#include "printer/port_transport.h"
#include "printer/thermal_printer.h"
#include "settings/lang_resource.h"
#include "support/pty_pair.h"
#include "support/test_env.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <termios.h>
#include <thread>

namespace {

int OpenRaw(const QString& path)
{
    return OpenRawTerminal(path, O_NONBLOCK);
}

// Reads `count` bytes from the far end (or what came within the time-out).
QByteArray ReadFar(int fd, int count, int timeoutMs = 20000)
{
    QByteArray got;
    char buf[65536];
    QElapsedTimer t;
    t.start();
    while (got.size() < count && t.elapsed() < timeoutMs) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) > 0) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0)
                got.append(buf, n);
        }
    }
    return got;
}

// Passes writes to a real port and keeps the size of each.
class CountingPort : public PortDevice {
public:
    CountingPort(std::unique_ptr<PortDevice> inner, std::vector<qint64>* sizes) : m_inner(std::move(inner)), m_sizes(sizes) {}
    qint64 write(const char* data, qint64 size) override
    {
        m_sizes->push_back(size);
        return m_inner->write(data, size);
    }
    bool close() override { return m_inner->close(); }
    qint64 chunkSize() const override { return m_inner->chunkSize(); }

private:
    std::unique_ptr<PortDevice> m_inner;
    std::vector<qint64>* m_sizes;
};

class SerialTest : public HomeTest {
protected:
    QTemporaryDir dir;
    std::unique_ptr<PtyPair> pty;
    ScopedRecordingPrompter prompter;

    void SetUp() override
    {
        pty = std::make_unique<PtyPair>(dir.path());
        ASSERT_TRUE(pty->ok()) << "socat did not make the pty pair";
        TIniFile::Program().WriteString("Ports", "COM3", pty->a());
    }
};

}  // namespace

TEST_F(SerialTest, BytesArriveUnchangedWithTheConfiguredLine)
{
    TIniFile ini = TIniFile::Program();
    ini.WriteInteger("PortSettings", "BaudRate", 9600);
    ini.WriteInteger("PortSettings", "ByteSize", 7);
    ini.WriteInteger("PortSettings", "Parity", 2);
    const int watch = ::open(QFile::encodeName(pty->a()).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(watch, 0);
    const int far = OpenRaw(pty->b());
    ASSERT_GE(far, 0);

    TThermalPrinter p(QStringLiteral("COM3:"));
    p.OpenPort();
    ASSERT_TRUE(p.IsOpen());
    EXPECT_EQ(PortBufSize(), 12000);
    termios t{};
    ASSERT_EQ(::tcgetattr(watch, &t), 0);
    // Pseudo-terminals keep 8 data bits and no parity whatever is asked
    // (the kernel masks them); MakeSerialTermios below covers those.
    EXPECT_EQ(cfgetospeed(&t), speed_t(B9600));
    EXPECT_FALSE(t.c_cflag & CSTOPB);
    EXPECT_TRUE(t.c_cflag & CRTSCTS);
    EXPECT_FALSE(t.c_iflag & (IXON | IXOFF | INPCK | ICRNL));
    EXPECT_FALSE(t.c_oflag & OPOST);
    ::close(watch);

    const QByteArray data = AllByteValues(256 * 40);
    p.Send(data);
    EXPECT_EQ(ReadFar(far, data.size()), data);

    // The printer's answer comes back through the same line.
    ASSERT_EQ(::write(far, "Y", 1), 1);
    EXPECT_TRUE(p.TestConnection());
    EXPECT_EQ(ReadFar(far, 2), QByteArray("\x02k"));
    p.ClosePort();
    ::close(far);
    EXPECT_TRUE(prompter->prompts.empty());
}

TEST(SerialLineSettings, DataBitsParityAndFlowControl)
{
    const struct {
        SerialLine line;
        speed_t speed;
        tcflag_t size, parity;
    } cases[] = {
        {{38400, 8, 0}, B38400, CS8, 0},
        {{9600, 7, 1}, B9600, CS7, PARENB | PARODD},
        {{19200, 7, 2}, B19200, CS7, PARENB},
        {{115200, 8, 3}, B115200, CS8, PARENB | PARODD | CMSPAR},
        {{4800, 5, 4}, B4800, CS5, PARENB | CMSPAR},
    };
    for (const auto& c : cases) {
        termios t{};
        t.c_iflag = IXON | IXOFF | ICRNL;
        t.c_cflag = CSTOPB | HUPCL;
        ASSERT_TRUE(MakeSerialTermios(c.line, t)) << c.line.baudRate;
        EXPECT_EQ(cfgetospeed(&t), c.speed);
        EXPECT_EQ(cfgetispeed(&t), c.speed);
        EXPECT_EQ(t.c_cflag & CSIZE, c.size);
        EXPECT_EQ(t.c_cflag & (PARENB | PARODD | CMSPAR), c.parity);
        EXPECT_EQ(t.c_cflag & (CSTOPB | CRTSCTS | CLOCAL | CREAD), tcflag_t(CRTSCTS | CLOCAL | CREAD));
        EXPECT_EQ(t.c_iflag, tcflag_t(0));  // no XON/XOFF, no parity check
        EXPECT_EQ(t.c_oflag, tcflag_t(0));
    }
    termios t{};
    EXPECT_FALSE(MakeSerialTermios({12345, 8, 0}, t));
    EXPECT_FALSE(MakeSerialTermios({9600, 9, 0}, t));
    EXPECT_FALSE(MakeSerialTermios({9600, 8, 5}, t));
}

TEST_F(SerialTest, LongWriteGoesOutInPortBufferChunks)
{
    const int far = OpenRaw(pty->b());
    ASSERT_GE(far, 0);
    std::vector<qint64> sizes;
    auto serial = OpenSerialPath(pty->a(), SerialLine{});
    ASSERT_TRUE(serial);
    TThermalPrinter p(QStringLiteral("COM3:"));
    p.AttachPort(std::make_unique<CountingPort>(std::move(serial), &sizes));
    const QByteArray data = AllByteValues(70000);
    QByteArray got;
    std::thread reader([&] { got = ReadFar(far, data.size()); });
    p.Send(data);
    reader.join();
    p.ClosePort();
    ::close(far);
    EXPECT_EQ(sizes, (std::vector<qint64>{12000, 12000, 12000, 12000, 12000, 10000}));
    EXPECT_EQ(got, data);
}

TEST_F(SerialTest, SettingsAreReadAgainAtEveryOpen)
{
    TThermalPrinter p(QStringLiteral("COM3:"));
    p.OpenPort();
    EXPECT_EQ(PortBufSize(), 12000);
    TIniFile::Program().WriteInteger("PortSettings", "PortBufSize", 4096);
    p.ClosePort();
    p.OpenPort();  // the same device right after closing it
    ASSERT_TRUE(p.IsOpen());
    EXPECT_EQ(PortBufSize(), 4096);
    p.ClosePort();
}

TEST_F(SerialTest, BusyOrMissingPortIsReportedThenWritesAskRetry)
{
    TIniFile::Program().WriteString("Ports", "COM4", dir.path() + "/missing");
    const int holder = ::open(QFile::encodeName(pty->a()).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    const QString busy = GetLangText("strChosenPortIsBusy");
    const QString notOpened = GetLangText("strPortNotOpened");
    ASSERT_FALSE(busy.isEmpty());
    // Only a line another holder has is busy; the others keep the system's reason.
    const struct {
        QString name, text;
    } cases[] = {
        {QStringLiteral("COM3:"), busy + ": COM3:."},
        {QStringLiteral("COM4:"), notOpened + ": COM4: (" + QString::fromLocal8Bit(std::strerror(ENOENT)) + ")."},
        {QStringLiteral("COM0:"), notOpened + ": COM0: (no device)."},
    };
    for (const auto& [name, text] : cases) {
        prompter->prompts.clear();
        TThermalPrinter p(name);
        p.OpenPort();
        EXPECT_FALSE(p.IsOpen()) << name.toStdString();
        ASSERT_EQ(prompter->prompts.size(), 1u);
        EXPECT_EQ(prompter->prompts[0].text, text);
        EXPECT_THROW(p.Send("x"), TagoraError);
        ASSERT_EQ(prompter->prompts.size(), 2u);
        EXPECT_EQ(prompter->prompts[1].kind, "retryCancel");
    }
    ::close(holder);
}

TEST_F(SerialTest, TerminalPathIsASerialLine)
{
    const int far = OpenRaw(pty->b());
    TThermalPrinter p(pty->a());
    EXPECT_FALSE(p.SpoolerMode());
    p.OpenPort();
    ASSERT_TRUE(p.IsOpen());
    EXPECT_EQ(PortBufSize(), 12000);
    p.Send("\x02L\r\n");
    EXPECT_EQ(ReadFar(far, 4), QByteArray("\x02L\r\n"));
    p.ClosePort();
    ::close(far);
}

namespace {

// Reads the far side of a line that nobody read until the operator first
// answers Retry; any later question is answered Cancel.
class DeafLinePrompter : public RecordingPrompter {
public:
    DeafLinePrompter(int master, int expected) : m_master(master), m_expected(expected) {}
    ~DeafLinePrompter() override { Join(); }
    Answer retryCancel(const QString& caption, const QString& text) override
    {
        RecordingPrompter::retryCancel(caption, text);
        if (m_reader.joinable())
            return Answer::Cancel;
        m_reader = std::thread([this] { m_got = ReadFar(m_master, m_expected, 60000); });
        return Answer::Retry;
    }
    QByteArray Join()
    {
        if (m_reader.joinable())
            m_reader.join();
        return m_got;
    }

private:
    int m_master;
    int m_expected;
    std::thread m_reader;
    QByteArray m_got;
};

}  // namespace

// A printer that stops taking data: the far side of a pseudo-terminal that
// is not read. A pty has no modem lines, so a printer holding CTS low cannot
// be staged; a line whose buffers are full stalls the writer the same way.
TEST_F(HomeTest, StalledSerialLineAsksRetryAndRetrySendsEachByteOnce)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const QString line = QString::fromLocal8Bit(::ptsname(master));
    // Far more than the line and its buffers hold, in chunks of the default
    // 12000 bytes, each of whose write budget alone is twenty minutes.
    const QByteArray data = AllByteValues(1 << 20);
    auto prompter = std::make_shared<DeafLinePrompter>(master, data.size());
    auto previous = InstallPrompter(prompter);
    {
        TThermalPrinter p(line);
        p.OpenPort();
        EXPECT_TRUE(p.IsOpen());
        p.Send(data);
        EXPECT_TRUE(p.ClosePort());
    }
    InstallPrompter(previous);
    const QByteArray got = prompter->Join();
    ::close(master);
    ASSERT_EQ(prompter->prompts.size(), 1u);
    EXPECT_EQ(prompter->prompts[0].kind, "retryCancel");
    EXPECT_EQ(prompter->prompts[0].text, GetLangText("strNoPrinterConnection") + " (write time-out)");
    EXPECT_EQ(got.size(), data.size());
    EXPECT_TRUE(got == data) << "the printer got some bytes twice or lost some";
}
