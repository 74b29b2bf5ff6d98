#include "printer/port_parallel.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

PortTimeouts ParallelTimeouts()
{
    PortTimeouts t;
    t.readInterval = 200;
    t.readMultiplier = 50;
    t.readConstant = 500;
    t.writeMultiplier = 1000;
    t.writeConstant = 10000;
    t.writeStall = kWriteStallMs;
    return t;
}

std::unique_ptr<FdPort> OpenParallelPath(const QString& path, QString* error)
{
    const int fd = path.isEmpty() ? -1 : ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(path.isEmpty() ? ENOENT : errno));
        if (fd >= 0)
            ::close(fd);
        return nullptr;
    }
    return std::make_unique<FdPort>(fd, FdPort::Kind::PrinterDevice, 64000, ParallelTimeouts());
}
