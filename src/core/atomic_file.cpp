#include "core/atomic_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString ErrnoText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// The rename is on disk only once the folder is: after a power cut the
// folder must not still name the old file while the new one is lost.
void SyncFolderOf(const QString& path)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    QString ignored;
    QString& why = error ? *error : ignored;
    const QFileInfo target(path);
    if (target.exists() && !target.isFile()) {
        why = QStringLiteral("%1 is not a regular file").arg(path);
        return false;
    }
    QSaveFile file(path);
    // Unbuffered: a buffered write only copies into memory and reports
    // success, and the failure of the real write at commit() would go
    // unnoticed while the empty file replaces the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        why = file.errorString();
        return false;
    }
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            why = file.errorString();
            file.cancelWriting();
            return false;
        }
        done += n;
    }
    if (!file.flush()) {
        why = file.errorString();
        file.cancelWriting();
        return false;
    }
    // commit() syncs too but ignores what the sync says; a file system that
    // allocates late reports a full disk only here.
    if (::fsync(file.handle()) != 0 && errno != EINVAL && errno != ENOTSUP) {
        why = ErrnoText(errno);
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        why = file.errorString();
        return false;
    }
    SyncFolderOf(path);
    return true;
}
