#include "core/errors.h"
#include "core/ini_file.h"
#include "loopback_listener.h"
#include "printer/port_socket.h"
#include "printer/thermal_printer.h"
#include "settings/lang_resource.h"
#include "support/test_env.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString SocketUri(int port)
{
    return QStringLiteral("socket://127.0.0.1:%1").arg(port);
}

// Answers Retry once after bringing the printer up, as an operator who
// switched it on would.
class SwitchOnPrompter : public RecordingPrompter {
public:
    explicit SwitchOnPrompter(int port) : m_port(port) {}
    std::unique_ptr<LoopbackListener> listener;
    Answer retryCancel(const QString& caption, const QString& text) override
    {
        RecordingPrompter::retryCancel(caption, text);
        if (listener)
            return Answer::Cancel;
        listener = std::make_unique<LoopbackListener>(m_port);
        return Answer::Retry;
    }

private:
    int m_port;
};

}  // namespace

TEST(SocketUri, Parsing)
{
    const struct {
        const char* uri;
        bool valid;
        const char* host;
        int port;
    } cases[] = {
        {"socket://10.1.2.3:9101", true, "10.1.2.3", 9101},
        {"socket://drukarka", true, "drukarka", 9100},
        {"SOCKET://[::1]:6000", true, "::1", 6000},
        {"socket://", false, "", 0},
        {"socket://host:99999", false, "", 0},
        {"lpd://host/q", false, "", 0},
    };
    for (const auto& c : cases) {
        const SocketAddress a = ParseSocketUri(QString::fromUtf8(c.uri));
        EXPECT_EQ(a.valid, c.valid) << c.uri;
        if (c.valid) {
            EXPECT_EQ(a.host, QString::fromUtf8(c.host)) << c.uri;
            EXPECT_EQ(a.port, c.port) << c.uri;
        }
    }
}

TEST_F(HomeTest, SocketPortDeliversEveryByte)
{
    LoopbackListener listener;
    ASSERT_TRUE(listener.ok());
    ScopedRecordingPrompter prompter;
    const QByteArray data = AllByteValues(300000);
    {
        TThermalPrinter p(SocketUri(listener.port()));
        EXPECT_FALSE(p.SpoolerMode());
        p.OpenPort();
        ASSERT_TRUE(p.IsOpen());
        p.Send(data);
        EXPECT_TRUE(p.ClosePort());
    }
    const auto got = listener.waitForConnections(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], data);
    EXPECT_TRUE(prompter->prompts.empty());
}

TEST_F(HomeTest, RefusedConnectionAsksRetryAndRetryReconnects)
{
    const int port = RefusingPort();
    auto prompter = std::make_shared<SwitchOnPrompter>(port);
    auto previous = InstallPrompter(prompter);
    const QByteArray data = AllByteValues(70000);
    {
        TThermalPrinter p(SocketUri(port));
        p.OpenPort();
        EXPECT_FALSE(p.IsOpen());
        EXPECT_TRUE(prompter->prompts.empty());  // no message at open
        p.Send(data);
        p.ClosePort();
    }
    InstallPrompter(previous);
    ASSERT_EQ(prompter->prompts.size(), 1u);
    EXPECT_EQ(prompter->prompts[0].kind, "retryCancel");
    // The refusal is named after the program's own text.
    EXPECT_EQ(prompter->prompts[0].text,
              GetLangText("strNoPrinterConnection") + " (" + QString::fromLocal8Bit(std::strerror(ECONNREFUSED)) + ")");
    ASSERT_TRUE(prompter->listener && prompter->listener->ok());
    const auto got = prompter->listener->waitForConnections(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], data);
}

TEST_F(HomeTest, RefusedConnectionCancelRaisesNoConnection)
{
    TIniFile::Program().WriteInteger("PortSettings", "SocketConnectTimeout", 500);
    ScopedRecordingPrompter prompter;
    prompter->answers = {Answer::Retry, Answer::Cancel};
    TThermalPrinter p(SocketUri(RefusingPort()));
    p.OpenPort();
    EXPECT_THROW(p.Send("^XA^XZ"), TagoraError);
    EXPECT_EQ(prompter->prompts.size(), 2u);
    EXPECT_FALSE(p.IsOpen());
}

TEST_F(HomeTest, BytesThePrinterNeverTookAreReportedAtClose)
{
    TIniFile::Program().WriteInteger("PortSettings", "SocketWriteTimeout", 300);
    // A printer that accepts the connection and then reads nothing.
    const int deaf = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int small = 2048;
    ::setsockopt(deaf, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ASSERT_EQ(::bind(deaf, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(deaf, 1), 0);
    ::getsockname(deaf, reinterpret_cast<sockaddr*>(&a), &len);

    ScopedRecordingPrompter prompter;
    TThermalPrinter p(SocketUri(ntohs(a.sin_port)));
    p.OpenPort();
    ASSERT_TRUE(p.IsOpen());
    p.Send(AllByteValues(12000));
    EXPECT_FALSE(p.ClosePort());
    ASSERT_EQ(prompter->prompts.size(), 1u);
    EXPECT_EQ(prompter->prompts[0].kind, "message");
    EXPECT_TRUE(prompter->prompts[0].text.startsWith(GetLangText("strNoPrinterConnection")));
    ::close(deaf);
}
