#include "printer/port_socket.h"

#include "core/ini_file.h"

#include <QUrl>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Connects one address within the time-out; the socket or -1 (errno set).
int ConnectWithin(const addrinfo* ai, int timeoutMs)
{
    const int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
    if (fd < 0)
        return -1;
    if (::connect(fd, ai->ai_addr, ai->ai_addrlen) == 0)
        return fd;
    if (errno != EINPROGRESS) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return -1;
    }
    const long long deadline = MonotonicMs() + timeoutMs;
    for (;;) {
        const long long left = deadline - MonotonicMs();
        pollfd p{fd, POLLOUT, 0};
        const int r = left > 0 ? ::poll(&p, 1, int(left)) : 0;
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0) {
            ::close(fd);
            errno = ETIMEDOUT;
            return -1;
        }
        int err = 0;
        socklen_t len = sizeof err;
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
        if (err == 0)
            return fd;
        ::close(fd);
        errno = err;
        return -1;
    }
}

}  // namespace

SocketAddress ParseSocketUri(const QString& uri)
{
    SocketAddress a;
    const QUrl url(uri);
    if (!url.isValid() || url.scheme().compare(QLatin1String("socket"), Qt::CaseInsensitive) != 0 || url.host().isEmpty())
        return a;
    a.host = url.host();
    a.port = url.port(9100);
    a.valid = a.port > 0 && a.port < 65536;
    return a;
}

std::unique_ptr<FdPort> OpenSocketPort(const QString& uri, QString* error)
{
    const SocketAddress a = ParseSocketUri(uri);
    if (!a.valid) {
        if (error)
            *error = QStringLiteral("not a socket://host:port address");
        return nullptr;
    }
    const TIniFile ini = TIniFile::Program();
    const int connectMs = ini.ReadInteger(QStringLiteral("PortSettings"), QStringLiteral("SocketConnectTimeout"), 5000);
    const int stallMs = ini.ReadInteger(QStringLiteral("PortSettings"), QStringLiteral("SocketWriteTimeout"), kWriteStallMs);

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    const QByteArray port = QByteArray::number(a.port);
    const int gai = ::getaddrinfo(a.host.toUtf8().constData(), port.constData(), &hints, &list);
    if (gai != 0) {
        if (error)
            *error = QString::fromLocal8Bit(::gai_strerror(gai));
        return nullptr;
    }
    int fd = -1;
    int lastErr = ECONNREFUSED;
    for (addrinfo* ai = list; ai && fd < 0; ai = ai->ai_next) {
        fd = ConnectWithin(ai, connectMs > 0 ? connectMs : 5000);
        if (fd < 0)
            lastErr = errno;
    }
    ::freeaddrinfo(list);
    if (fd < 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(lastErr));
        return nullptr;
    }
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    PortTimeouts t;
    // A printer busy printing may hold the window shut for a while; the
    // stall limit is what catches a dead one.
    t.writeMultiplier = 10;
    t.writeConstant = stallMs > 0 ? stallMs : kWriteStallMs;
    t.writeStall = stallMs > 0 ? stallMs : kWriteStallMs;
    return std::make_unique<FdPort>(fd, FdPort::Kind::Socket, 32000, t);
}
