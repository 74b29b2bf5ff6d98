#include "printing/settings_cache.h"

#include "core/ini_file.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>

namespace {

struct FileStamp {
    QString path;
    bool exists = false;
    qint64 size = -1;
    QDateTime modified;
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const QString& path)
{
    const QFileInfo info(path);
    return {path, info.exists(), info.exists() ? info.size() : -1,
            info.exists() ? info.fileTime(QFileDevice::FileModificationTime) : QDateTime()};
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
