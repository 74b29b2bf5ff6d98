#include "printing/settings_cache.h"

#include "core/ini_file.h"

#include <QHash>
#include <QFile>
#include <sys/stat.h>

namespace {

// Size, modification time and inode from one stat() call: two saves within
// one tick of the file system's clock can leave size and time alike, but
// every save puts a new file in place, so the inode tells them apart.
struct FileStamp {
    QString path;
    bool exists = false;
    qint64 size = -1;
    qint64 modifiedSec = 0, modifiedNsec = 0;
    quint64 inode = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const QString& path)
{
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {path};
    return {path, true, qint64(st.st_size), qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec), quint64(st.st_ino)};
}

struct Cache {
    FileStamp stamp;
    QHash<QString, int> values;
};

}  // namespace

int JobSettingInteger(const QString& section, const QString& key, int def)
{
    thread_local Cache cache;
    const QString path = TIniFile::ProgramIniPath();
    const FileStamp stamp = StampOf(path);
    if (!(stamp == cache.stamp)) {
        cache.stamp = stamp;
        cache.values.clear();
    }
    const QString id = section.toLower() + QLatin1Char('\n') + key.toLower() + QLatin1Char('\n') + QString::number(def);
    const auto it = cache.values.constFind(id);
    if (it != cache.values.constEnd())
        return *it;
    const int value = TIniFile(path).ReadInteger(section, key, def);
    cache.values.insert(id, value);
    return value;
}
