#pragma once
// Two linked pseudo-terminals made by socat: what is written to `a` comes
// out of `b`. A serial device for tests that need one.
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

class PtyPair {
public:
    explicit PtyPair(const QString& dir) : m_a(dir + "/a"), m_b(dir + "/b")
    {
        m_socat.start(QStringLiteral("socat"), {QStringLiteral("pty,rawer,link=") + m_a, QStringLiteral("pty,rawer,link=") + m_b});
        for (int i = 0; i < 500 && !(QFileInfo::exists(m_a) && QFileInfo::exists(m_b)); ++i)
            QThread::msleep(10);
    }
    ~PtyPair() { Stop(); }
    // Ends socat: both terminals go away.
    void Stop()
    {
        m_socat.terminate();
        m_socat.waitForFinished(3000);
    }
    bool ok() const { return QFileInfo::exists(m_a) && QFileInfo::exists(m_b); }
    const QString& a() const { return m_a; }
    const QString& b() const { return m_b; }

private:
    QString m_a, m_b;
    QProcess m_socat;
};

// Opens the terminal at `path` raw, as the device at the other end of a
// serial line sees it (`flags`: more open flags, such as O_NONBLOCK); -1
// when it cannot.
inline int OpenRawTerminal(const QString& path, int flags = 0)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC | flags);
    if (fd >= 0) {
        termios t{};
        ::tcgetattr(fd, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(fd, TCSANOW, &t);
    }
    return fd;
}

// Writes all of `bytes` to `fd`; a failed test when it cannot.
inline void SendBytes(int fd, const QByteArray& bytes)
{
    ASSERT_EQ(::write(fd, bytes.constData(), bytes.size()), bytes.size());
}

// The far end of the line in a thread of its own: it waits (at most 5 s)
// for one request ending in CR LF, keeps it in `asked`, and answers `reply`.
inline std::thread AnswerOneRequest(int fd, QByteArray& asked, QByteArray reply)
{
    return std::thread([fd, &asked, reply] {
        char buf[64];
        while (!asked.endsWith("\r\n")) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0)
                return;
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n <= 0)
                return;
            asked.append(buf, n);
        }
        SendBytes(fd, reply);
    });
}
