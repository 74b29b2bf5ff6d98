#include "printing/label_run_lock.h"

#include "model/print_state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString ErrnoText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

long long NowMs()
{
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

// An open file description lock: held by this handle alone, released when
// it is closed, and - a write lock - only to be had through a handle opened
// for writing, so reading the lock file is not enough to hold others up.
bool TryLock(int fd)
{
    struct flock lock{};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Read and write for each class of user that may write the folder.
mode_t LockModeFor(const struct stat& folder)
{
    mode_t mode = S_IRUSR | S_IWUSR;
    if (folder.st_mode & S_IWGRP)
        mode |= S_IRGRP | S_IWGRP;
    if (folder.st_mode & S_IWOTH)
        mode |= S_IROTH | S_IWOTH;
    return mode;
}

}  // namespace

QString LabelRunLock::LockFilePath(const QString& labelPath)
{
    const QFileInfo info(labelPath);
    const QFileInfo real(info.exists() ? info.canonicalFilePath() : info.absoluteFilePath());
    return QDir(real.absolutePath()).filePath(QLatin1Char('.') + real.fileName() + QStringLiteral(".lock"));
}

LabelRunLock::~LabelRunLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

LabelRunLock::Outcome LabelRunLock::Take(const QString& labelPath, int timeoutMs, const StopFlag& stop,
                                         const std::function<void()>& waiting, QString* error)
{
    const QString lockPath = LockFilePath(labelPath);
    const QByteArray native = QFile::encodeName(lockPath);
    const QByteArray folder = QFile::encodeName(QFileInfo(lockPath).absolutePath());
    // No symbolic link is followed and nothing but a regular file is taken:
    // whoever may plant a file in a shared folder must not steer the lock
    // elsewhere or block the opening with a FIFO.
    constexpr int kFlags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    struct stat dir{};
    const bool haveDir = ::stat(folder.constData(), &dir) == 0;
    int fd = ::open(native.constData(), kFlags | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) {
        // Made here: open it to everyone who may write the folder, in the
        // folder's group.
        if (haveDir) {
            if (::fchown(fd, uid_t(-1), dir.st_gid) != 0) {
                // Not a member of that group: the file keeps this user's.
            }
            ::fchmod(fd, LockModeFor(dir));
        }
    } else if (errno == EEXIST) {
        fd = ::open(native.constData(), kFlags);
    }
    if (fd < 0) {
        const int err = errno;
        // A run that cannot write the folder cannot store counters either;
        // printing it unguarded can do no harm.
        if ((err == EACCES || err == EROFS || err == EPERM) && ::access(folder.constData(), W_OK) != 0)
            return Outcome::Unguarded;
        *error = QStringLiteral("the lock file %1 cannot be opened: %2").arg(lockPath, ErrnoText(err));
        return Outcome::Failed;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *error = QStringLiteral("the lock file %1 is not a regular file").arg(lockPath);
        return Outcome::Failed;
    }
    const long long deadline = NowMs() + std::max(0, timeoutMs);
    bool told = false;
    while (!TryLock(fd)) {
        if (errno != EAGAIN && errno != EACCES && errno != EINTR) {
            *error = QStringLiteral("the lock file %1 cannot be locked: %2").arg(lockPath, ErrnoText(errno));
            ::close(fd);
            return Outcome::Failed;
        }
        if (stop) {
            ::close(fd);
            return Outcome::Stopped;
        }
        if (NowMs() >= deadline) {
            ::close(fd);
            return Outcome::TimedOut;
        }
        if (!told && waiting)
            waiting();
        told = true;
        ::usleep(50 * 1000);
    }
    m_fd = fd;
    return Outcome::Held;
}
