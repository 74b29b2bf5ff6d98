#include "printer/port_file.h"

#include "printer/port_parallel.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool IsTerminalPath(const QString& path)
{
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISCHR(st.st_mode))
        return false;
    // Asking the device itself is the only sure test; opening without
    // O_NOCTTY could make it our controlling terminal, hence the flags.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool tty = ::isatty(fd);
    ::close(fd);
    return tty;
}

bool LooksLikeSerialDevice(const QString& path)
{
    return path.startsWith(QLatin1String("/dev/tty")) || path.startsWith(QLatin1String("/dev/serial/"))
        || path.startsWith(QLatin1String("/dev/rfcomm"));
}

std::unique_ptr<FdPort> OpenFilePort(const QString& path, QString* error)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st{};
    const bool device = ::stat(native.constData(), &st) == 0 && S_ISCHR(st.st_mode);
    const bool create = !path.startsWith(QLatin1String("/dev/"));
    // Non-blocking, so that a FIFO nobody reads fails at once.
    const int fd = ::open(native.constData(),
                          O_WRONLY | O_TRUNC | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | (create ? O_CREAT : 0), 0666);
    if (fd < 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return nullptr;
    }
    PortTimeouts t = ParallelTimeouts();
    return std::make_unique<FdPort>(fd, device ? FdPort::Kind::PrinterDevice : FdPort::Kind::File, 32000, t);
}
