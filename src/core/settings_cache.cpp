#include "core/settings_cache.h"

#include "core/ini_file.h"

#include <QFile>
#include <sys/stat.h>
#include <ctime>
#include <vector>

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
    // The same path every time, encoded once.
    thread_local QString lastPath;
    thread_local QByteArray encoded;
    if (path != lastPath || encoded.isEmpty()) {
        lastPath = path;
        encoded = QFile::encodeName(path);
    }
    struct stat st{};
    if (::stat(encoded.constData(), &st) != 0)
        return {path};
    return {path, true, qint64(st.st_size), qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec), quint64(st.st_ino)};
}

// A job asks for the same few settings with the same strings every time:
// comparing them as they come is cheaper than building a folded key.
template <class Value>
struct Setting {
    QString section, key;
    Value def{};
    Value value{};
};

template <class Value>
struct Cache {
    FileStamp stamp;
    std::vector<Setting<Value>> values;
    qint64 checkedAt = 0;     // monotonic nanoseconds of the last look at the file
    quint64 writes = 0;       // the writes counted then
};

constexpr qint64 kHeldCheckNs = 200'000'000;

thread_local int holds = 0;
thread_local quint64 writes = 0;

qint64 MonotonicNs()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

template <class Value, class Read>
Value CachedSetting(const QString& section, const QString& key, const Value& def, Read read)
{
    thread_local Cache<Value> cache;
    // Within a print the program folder stays where it is.
    const qint64 now = holds > 0 ? MonotonicNs() : 0;
    const bool fresh = holds > 0 && cache.checkedAt != 0 && cache.writes == writes
                       && now - cache.checkedAt < kHeldCheckNs;
    if (!fresh) {
        const FileStamp stamp = StampOf(TIniFile::ProgramIniPath());
        if (!(stamp == cache.stamp)) {
            cache.stamp = stamp;
            cache.values.clear();
        }
        cache.checkedAt = now;
        cache.writes = writes;
    }
    for (const Setting<Value>& s : cache.values)
        if (s.def == def && s.key == key && s.section == section)
            return s.value;
    const Value value = read(TIniFile(cache.stamp.path));
    cache.values.push_back({section, key, def, value});
    return value;
}

}  // namespace

int JobSettingInteger(const QString& section, const QString& key, int def)
{
    return CachedSetting(section, key, def, [&](const TIniFile& ini) { return ini.ReadInteger(section, key, def); });
}

QString JobSettingString(const QString& section, const QString& key, const QString& def)
{
    return CachedSetting(section, key, def, [&](const TIniFile& ini) { return ini.ReadString(section, key, def); });
}

JobSettingsHold::JobSettingsHold()
{
    // A print looks at the file (and where it is) afresh when it starts.
    if (holds++ == 0)
        ++writes;
}

JobSettingsHold::~JobSettingsHold()
{
    --holds;
}

void JobSettingsWritten()
{
    ++writes;
}
