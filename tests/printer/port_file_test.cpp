#include "core/errors.h"
#include "core/ini_file.h"
#include "loopback_listener.h"
#include "printer/port_names.h"
#include "printer/port_transport.h"
#include "printer/thermal_printer.h"
#include "settings/lang_resource.h"
#include "support/test_env.h"

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace {

QByteArray ReadOrMissing(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

TEST_F(HomeTest, FilePortTruncatesAndWritesEveryByte)
{
    ScopedRecordingPrompter prompter;
    QTemporaryDir dir;
    const QString path = dir.filePath("job.prn");
    WriteFile(path, QByteArray(100000, 'x'));
    const QByteArray data = AllByteValues(70000);
    TThermalPrinter p(path);
    p.OpenPort();
    EXPECT_EQ(PortBufSize(), 32000);
    p.Send(data);
    EXPECT_TRUE(p.ClosePort());
    EXPECT_EQ(ReadOrMissing(path), data);
    EXPECT_TRUE(prompter->prompts.empty());
}

TEST_F(HomeTest, UnwritableFileAsksRetryOnFirstWrite)
{
    ScopedRecordingPrompter prompter;
    QTemporaryDir dir;
    TThermalPrinter p(dir.filePath("no/such/folder/job.prn"));
    p.OpenPort();
    EXPECT_TRUE(prompter->prompts.empty());
    // The missing folder is named in the question and in the error.
    const QString text =
        GetLangText("strNoPrinterConnection") + " (" + QString::fromLocal8Bit(std::strerror(ENOENT)) + ")";
    try {
        p.Send("x");
        ADD_FAILURE() << "no error raised";
    } catch (const TagoraError& e) {
        EXPECT_EQ(e.text(), text);
    }
    ASSERT_EQ(prompter->prompts.size(), 1u);
    EXPECT_EQ(prompter->prompts[0].kind, "retryCancel");
    EXPECT_EQ(prompter->prompts[0].text, text);
}

TEST_F(HomeTest, MissingDevicePathsAreNeverCreated)
{
    ScopedRecordingPrompter prompter;
    const QString serial = QStringLiteral("/dev/ttyTagoraTest9");
    const QString printer = QStringLiteral("/dev/usb/tagora-test-lp9");
    ASSERT_FALSE(QFile::exists(serial));
    TThermalPrinter p(serial);
    p.OpenPort();
    EXPECT_FALSE(p.IsOpen());
    ASSERT_EQ(prompter->prompts.size(), 1u);
    // Missing, not busy: the system's reason follows the program's text.
    EXPECT_EQ(prompter->prompts[0].text, GetLangText("strPortNotOpened") + ": " + serial + " ("
                                             + QString::fromLocal8Bit(std::strerror(ENOENT)) + ").");
    p.SetPort(printer);
    p.OpenPort();
    EXPECT_FALSE(p.IsOpen());
    EXPECT_EQ(prompter->prompts.size(), 1u);  // a printer device says nothing until the write
    EXPECT_FALSE(QFile::exists(serial));
    EXPECT_FALSE(QFile::exists(printer));
    QFile::remove(serial);
    QFile::remove(printer);
}

TEST_F(HomeTest, PrinterPortDeviceFromSettings)
{
    ScopedRecordingPrompter prompter;
    QTemporaryDir dir;
    const QString device = dir.filePath("lp1");
    WriteFile(device, "");
    TIniFile::Program().WriteString("Ports", "LPT2", device);
    TThermalPrinter p(QStringLiteral("LPT2:"));
    p.OpenPort();
    ASSERT_TRUE(p.IsOpen());
    EXPECT_EQ(PortBufSize(), 64000);
    p.Send("\x02" "E\r\n");
    p.ClosePort();
    EXPECT_EQ(ReadOrMissing(device), QByteArray("\x02" "E\r\n"));

    // A printer port whose device is missing says nothing until the write.
    TIniFile::Program().WriteString("Ports", "LPT3", dir.filePath("absent"));
    TThermalPrinter q(QStringLiteral("LPT3:"));
    q.OpenPort();
    EXPECT_FALSE(q.IsOpen());
    EXPECT_TRUE(prompter->prompts.empty());
    EXPECT_THROW(q.Send("x"), TagoraError);
    EXPECT_EQ(prompter->prompts.size(), 1u);
}

TEST_F(HomeTest, PortDevicesAndNumbers)
{
    TIniFile::Program().WriteString("Ports", "COM2", "/dev/ttyUSB0");
    EXPECT_EQ(SerialDevicePath(2), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(SerialDevicePath(10), QStringLiteral("/dev/ttyS9"));
    EXPECT_TRUE(SerialDevicePath(0).isEmpty());
    EXPECT_EQ(PortNumberIn("COM10:", "COM"), 10);
    EXPECT_EQ(PortNumberIn("lpt1:", "LPT"), 1);
    EXPECT_EQ(PortNumberIn("COM:", "COM"), 0);
    EXPECT_EQ(ClassifyPortName("COM5:"), PortKind::Serial);  // no longer a printer port
}

TEST_F(HomeTest, OnePortOpenAtATime)
{
    QTemporaryDir dir;
    TThermalPrinter first(dir.filePath("a.prn"));
    TThermalPrinter second(dir.filePath("b.prn"));
    first.OpenPort();
    first.Send("first");
    second.OpenPort();  // closes the first printer's file
    second.Send("second");
    EXPECT_EQ(ReadOrMissing(dir.filePath("a.prn")), QByteArray("first"));
    {
        TThermalPrinter bystander(QStringLiteral("COM1:"));
    }  // a printer that opened nothing leaves the open port alone
    EXPECT_TRUE(second.IsOpen());
    second.ClosePort();
    EXPECT_EQ(ReadOrMissing(dir.filePath("b.prn")), QByteArray("second"));
}

TEST_F(HomeTest, AppendToFileStripsOneLevelOfQuotes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("log.txt");
    EXPECT_TRUE(AppendToFile(path, "one\r\n"));
    EXPECT_TRUE(AppendToFile("\"" + path + "\"", "two\r\n"));
    EXPECT_TRUE(AppendToFile("'\"" + path + "\"'", "three\r\n"));
    EXPECT_EQ(ReadOrMissing(path), QByteArray("one\r\ntwo\r\nthree\r\n"));
    EXPECT_FALSE(AppendToFile(dir.filePath("no/dir/log.txt"), "x"));
}
