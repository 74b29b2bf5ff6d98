#pragma once
// A network printer on the loopback that takes its bytes slowly, so that a
// long job is still going when something happens to it. With a limit it
// hangs up once it has that many bytes, as a printer switched off mid-job.
#include <QByteArray>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

class SlowPrinter {
public:
    explicit SlowPrinter(qint64 hangUpAfter = -1)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(m_fd, 1);
        socklen_t len = sizeof a;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this, hangUpAfter] {
            const int c = ::accept(m_fd, nullptr, nullptr);
            char buf[16384];
            for (;;) {
                qint64 want = qint64(sizeof buf);
                if (hangUpAfter >= 0)
                    want = std::min(want, hangUpAfter - qint64(m_bytes.size()));
                if (want <= 0)
                    break;
                const ssize_t n = ::read(c, buf, size_t(want));
                if (n <= 0)
                    break;
                m_bytes.append(buf, n);
                m_received = m_bytes.size();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            ::close(c);
        });
    }
    ~SlowPrinter()
    {
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_fd);
    }
    int port() const { return m_port; }
    qint64 received() const { return m_received; }
    // Joins the reader (after the sender closed) and returns everything.
    QByteArray take()
    {
        m_thread.join();
        return m_bytes;
    }

private:
    int m_fd = -1;
    int m_port = 0;
    std::thread m_thread;
    QByteArray m_bytes;
    std::atomic<qint64> m_received{0};
};
