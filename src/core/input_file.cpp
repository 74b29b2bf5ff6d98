#include "core/input_file.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString ErrnoText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// An open, checked handle, or -1 with the reason.
int OpenChecked(const QString& path, qint64 maxBytes, qint64* size, QString* error)
{
    // Non-blocking: opening a FIFO for reading would otherwise wait for a
    // writer before the type could even be checked.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *error = ErrnoText(errno);
        return -1;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0) {
        *error = ErrnoText(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        *error = QStringLiteral("not a regular file (a device, FIFO or folder is never read)");
        ::close(fd);
        return -1;
    }
    if (st.st_size > maxBytes) {
        *error = QStringLiteral("too large: %1 bytes, at most %2 are accepted").arg(qint64(st.st_size)).arg(maxBytes);
        ::close(fd);
        return -1;
    }
    *size = st.st_size;
    return fd;
}

}  // namespace

bool CheckInputFile(const QString& path, qint64 maxBytes, QString* error)
{
    QString ignored;
    qint64 size = 0;
    const int fd = OpenChecked(path, maxBytes, &size, error ? error : &ignored);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool ReadInputFile(const QString& path, qint64 maxBytes, QByteArray* bytes, QString* error)
{
    QString ignored;
    QString* why = error ? error : &ignored;
    qint64 size = 0;
    const int fd = OpenChecked(path, maxBytes, &size, why);
    if (fd < 0)
        return false;
    // The size was checked, but the file may still grow while it is read.
    QByteArray data;
    data.resize(qsizetype(size));
    qint64 done = 0;
    for (;;) {
        if (done == data.size()) {
            if (done > maxBytes) {
                *why = QStringLiteral("too large: more than %1 bytes").arg(maxBytes);
                ::close(fd);
                return false;
            }
            // Room for one byte past the limit tells a file that grew.
            data.resize(qsizetype(std::min<qint64>(maxBytes + 1, done + 65536)));
        }
        const ssize_t n = ::read(fd, data.data() + done, size_t(data.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *why = ErrnoText(errno);
            ::close(fd);
            return false;
        }
        break;
    }
    ::close(fd);
    data.resize(qsizetype(done));
    *bytes = std::move(data);
    return true;
}
