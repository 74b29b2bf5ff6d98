// Port throughput: one megabyte through the driver to a serial line (a
// pseudo-terminal pair relayed by socat) and to a loopback TCP printer.
#include "printer/thermal_printer.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kMegabyte = 1 << 20;

QByteArray Payload()
{
    QByteArray b(kMegabyte, '\0');
    for (int i = 0; i < b.size(); ++i)
        b[i] = char(i & 0xFF);
    return b;
}

// Reads and throws away everything that arrives on fd until told to stop.
class Drain {
public:
    explicit Drain(int fd) : m_fd(fd), m_thread([this] { Run(); }) {}
    ~Drain()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    void Run()
    {
        char buf[65536];
        while (!m_stop) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0 && ::read(m_fd, buf, sizeof buf) <= 0)
                QThread::msleep(1);
        }
    }
    int m_fd;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

void BM_PtyWrite(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a"), b = dir.filePath("b");
    QProcess socat;
    socat.start("socat", {"pty,rawer,link=" + a, "pty,rawer,link=" + b});
    for (int i = 0; i < 500 && !(QFileInfo::exists(a) && QFileInfo::exists(b)); ++i)
        QThread::msleep(10);
    const int far = ::open(QFile::encodeName(b).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (far < 0) {
        state.SkipWithError("socat did not make the pty pair");
        return;
    }
    termios t{};
    ::tcgetattr(far, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(far, TCSANOW, &t);
    const QByteArray data = Payload();
    {
        Drain drain(far);
        TThermalPrinter printer(a);
        printer.OpenPort();
        if (!printer.IsOpen()) {
            state.SkipWithError("the pty did not open");
            return;
        }
        for (auto _ : state)
            printer.Send(data);
        printer.ClosePort();
    }
    ::close(far);
    socat.terminate();
    socat.waitForFinished(3000);
    state.SetBytesProcessed(int64_t(state.iterations()) * kMegabyte);
}
BENCHMARK(BM_PtyWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SocketWrite(benchmark::State& state)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listener, 1);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    const QByteArray data = Payload();
    {
        TThermalPrinter printer(QStringLiteral("socket://127.0.0.1:%1").arg(ntohs(addr.sin_port)));
        printer.OpenPort();
        const int conn = ::accept(listener, nullptr, nullptr);
        if (!printer.IsOpen() || conn < 0) {
            state.SkipWithError("no loopback connection");
            return;
        }
        {
            Drain drain(conn);
            for (auto _ : state)
                printer.Send(data);
            printer.ClosePort();
        }
        ::close(conn);
    }
    ::close(listener);
    state.SetBytesProcessed(int64_t(state.iterations()) * kMegabyte);
}
BENCHMARK(BM_SocketWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
