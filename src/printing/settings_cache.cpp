#include "printing/settings_cache.h"

#include "core/ini_file.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QFile>
#include <sys/stat.h>

namespace {

struct FileStamp {
    QString path;
    bool exists = false;
    qint64 size = -1;
    QDateTime modified;
    // Two saves within one tick of the file system's clock can leave size
    // and time alike; every save puts a new file in place, so its inode
    // tells them apart.
    quint64 inode = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const QString& path)
{
    const QFileInfo info(path);
    struct stat st{};
    const bool found = ::stat(QFile::encodeName(path).constData(), &st) == 0;
    return {path, info.exists(), info.exists() ? info.size() : -1,
            info.exists() ? info.fileTime(QFileDevice::FileModificationTime) : QDateTime(),
            found ? quint64(st.st_ino) : 0};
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
