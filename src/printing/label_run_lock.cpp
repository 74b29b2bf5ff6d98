#include "printing/label_run_lock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

LabelRunLock::LabelRunLock(const QString& path)
{
    // The lock lives beside no label: labels sit in shared folders, and an
    // atomic save replaces the label file itself.
    const QFileInfo info(path);
    const QString canonical = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    const QByteArray id = QCryptographicHash::hash(QFile::encodeName(canonical), QCryptographicHash::Sha1).toHex();
    const QString lockPath =
        QDir::temp().filePath(QStringLiteral("tagora-%1-%2.lock").arg(::getuid()).arg(QString::fromLatin1(id)));
    m_fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return;  // no lock to be had: print unguarded rather than not at all
    while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

LabelRunLock::~LabelRunLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}
