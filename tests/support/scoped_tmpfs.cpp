#include "support/scoped_tmpfs.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

ScopedTmpfs::ScopedTmpfs(int kilobytes)
{
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0777";
    if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData())
        == 0)
        m_mounted = true;
    else
        m_why = QStringLiteral("cannot mount a tmpfs here: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
}

ScopedTmpfs::~ScopedTmpfs()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

QString ScopedTmpfs::file(const QString& name) const
{
    return QDir(m_dir.path()).filePath(name);
}

void ScopedTmpfs::Fill(qint64 leaveBytes)
{
    struct statvfs vfs{};
    ::statvfs(QFile::encodeName(m_dir.path()).constData(), &vfs);
    const qint64 freeBytes = qint64(vfs.f_bavail) * qint64(vfs.f_frsize);
    const int fd = ::open(QFile::encodeName(file(QStringLiteral("fill"))).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    std::vector<char> zeros(4096, 0);
    qint64 left = std::max<qint64>(0, freeBytes - leaveBytes);
    while (left > 0) {
        const ssize_t n = ::write(fd, zeros.data(), size_t(std::min<qint64>(left, qint64(zeros.size()))));
        if (n <= 0)
            break;
        left -= n;
    }
    if (leaveBytes == 0) {
        // Whatever rounding left over, down to the last byte.
        while (::write(fd, zeros.data(), 1) == 1) {
        }
    }
    ::close(fd);
}

bool ScopedTmpfs::MakeReadOnly()
{
    if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr)
        == 0)
        return true;
    m_why = QStringLiteral("cannot remount read-only: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}
