#include "printer/port_fd.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>

long long MonotonicMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

namespace {

// Waits for `events` until the absolute deadline; false on time-out or error.
bool WaitFor(int fd, short events, long long deadline)
{
    for (;;) {
        const long long left = deadline - MonotonicMs();
        if (left <= 0)
            return false;
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, int(std::min<long long>(left, 1 << 30)));
        if (r > 0)
            return (p.revents & (events | POLLHUP | POLLERR)) != 0;
        if (r == 0)
            return false;
        if (errno != EINTR)
            return false;
    }
}

QString ErrnoText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

}  // namespace

FdPort::FdPort(int fd, Kind kind, qint64 chunkSize, const PortTimeouts& timeouts)
    : m_fd(fd), m_kind(kind), m_chunk(chunkSize > 0 ? chunkSize : 32000), m_timeouts(timeouts)
{
}

FdPort::~FdPort()
{
    close();
}

qint64 FdPort::write(const char* data, qint64 size)
{
    if (m_fd < 0)
        return -1;
    const long long start = MonotonicMs();
    const long long deadline = start + m_timeouts.writeBudget(size);
    long long lastProgress = start;
    qint64 done = 0;
    while (done < size) {
        ssize_t n = m_kind == Kind::Socket ? ::send(m_fd, data + done, size_t(size - done), MSG_NOSIGNAL)
                                           : ::write(m_fd, data + done, size_t(size - done));
        if (n > 0) {
            done += n;
            lastProgress = MonotonicMs();
            m_broken = false;  // a retried write got through after all
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            // EPIPE included: a reader that has gone is a port error like
            // any other (SIGPIPE is not what ends the program).
            m_error = ErrnoText(errno);
            m_broken = true;
            return done > 0 ? done : -1;
        }
        long long until = deadline;
        if (m_timeouts.writeStall > 0)
            until = std::min(until, lastProgress + m_timeouts.writeStall);
        if (!WaitFor(m_fd, POLLOUT, until)) {
            m_error = QStringLiteral("write time-out");
            m_stalled = true;
            return done;
        }
    }
    m_stalled = false;
    return done;
}

QByteArray FdPort::read(qint64 maxSize)
{
    QByteArray out;
    if (m_fd < 0 || maxSize <= 0)
        return out;
    const long long deadline = MonotonicMs() + m_timeouts.readBudget(maxSize);
    char buf[256];
    while (out.size() < maxSize) {
        long long until = deadline;
        if (!out.isEmpty() && m_timeouts.readInterval > 0)
            until = std::min(until, MonotonicMs() + m_timeouts.readInterval);
        if (!WaitFor(m_fd, POLLIN, until))
            break;
        const ssize_t n = ::read(m_fd, buf, size_t(std::min<qint64>(qint64(sizeof buf), maxSize - out.size())));
        if (n > 0)
            out.append(buf, n);
        else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK))
            break;
    }
    return out;
}

bool FdPort::close()
{
    if (m_fd < 0)
        return true;
    bool ok = true;
    // A connection the printer has reset keeps counting its queued bytes
    // for ever; waiting for them to leave would only hold the program up.
    if (m_kind == Kind::Socket && ::shutdown(m_fd, SHUT_WR) != 0 && errno == ENOTCONN && !m_broken) {
        m_error = QStringLiteral("the printer closed the connection");
        m_broken = true;
    }
    if (m_broken)
        ok = false;
    if ((m_kind == Kind::Serial || m_kind == Kind::Socket) && !m_broken) {
        // Wait until the line or the printer has taken what is still queued
        // (no longer than a stalled write may take): a job is not done while
        // its last bytes sit in a buffer that closing would throw away.
        // A printer that has just let a write time out is not waited for
        // a second time.
        const int limit = m_timeouts.writeStall > 0 ? m_timeouts.writeStall : m_timeouts.writeConstant;
        const long long deadline = MonotonicMs() + (m_stalled ? 0 : std::max(limit, 1000));
        int pending = 0;
        while (::ioctl(m_fd, TIOCOUTQ, &pending) == 0 && pending > 0 && MonotonicMs() < deadline)
            ::usleep(2000);
        if (pending > 0) {
            m_error = QStringLiteral("%1 bytes were not taken by the printer").arg(pending);
            ok = false;
            // Those bytes are given up; a serial driver would otherwise hold
            // close() until they drained.
            if (m_kind == Kind::Serial)
                ::tcflush(m_fd, TCOFLUSH);
        }
    }
    if (::close(m_fd) != 0 && errno != EINTR && ok) {
        m_error = ErrnoText(errno);
        ok = false;
    }
    m_fd = -1;
    return ok;
}

int FdPort::closePauseMs() const
{
    return m_kind == Kind::Serial || m_kind == Kind::PrinterDevice ? 200 : 0;
}
