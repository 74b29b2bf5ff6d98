#include "core/ini_file.h"

#include "core/atomic_file.h"
#include "core/code_page.h"
#include "core/program_folder.h"
#include "core/settings_cache.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <ctime>

namespace {

struct Line {
    enum Kind { Other, Section, Entry } kind = Other;
    QString text;   // the line as it stands in the file
    QString name;   // section name or key, trimmed
    QString value;  // raw value, trimmed (entries only)
};

QList<Line> Parse(const QString& path)
{
    QList<Line> lines;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return lines;
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QString text = DecodeUtf8OrCp1250(bytes);
    const QStringList raw = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < raw.size(); ++i) {
        QString l = raw[i];
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        if (i == raw.size() - 1 && l.isEmpty())
            break;  // the final line break
        Line line;
        line.text = l;
        const QString t = l.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            line.kind = Line::Section;
            line.name = t.mid(1, t.size() - 2).trimmed();
        } else if (!t.startsWith(QLatin1Char(';')) && t.contains(QLatin1Char('='))) {
            const qsizetype eq = l.indexOf(QLatin1Char('='));
            line.kind = Line::Entry;
            line.name = l.left(eq).trimmed();
            line.value = l.mid(eq + 1).trimmed();
        }
        lines.append(line);
    }
    return lines;
}

// The identity of a file's contents as the file system reports it: any
// write through this class (a new file renamed over the old) or by another
// program changes it.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};
    bool operator==(const FileStamp& o) const
    {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size
            && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec
            && changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

FileStamp StampOf(const QString& path)
{
    FileStamp stamp;
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modified = st.st_mtim;
    stamp.changed = st.st_ctim;
    return stamp;
}

bool RecentlyModified(const FileStamp& stamp)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const long long ageMs = (long long)(now.tv_sec - stamp.modified.tv_sec) * 1000
        + (now.tv_nsec - stamp.modified.tv_nsec) / 1000000;
    return ageMs < 50;
}

// A parsed file and where each key of it stands: the first section of a
// name, and in it the first entry of a name (the lookup rule of FindKey).
struct Parsed {
    QList<Line> lines;
    QHash<QString, qsizetype> keys;  // case-folded "section\nkey" -> line

    explicit Parsed(QList<Line> l) : lines(std::move(l))
    {
        QSet<QString> seen;
        QString section;
        bool first = false;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const Line& line = lines[i];
            if (line.kind == Line::Section) {
                section = line.name.toCaseFolded();
                first = !seen.contains(section);
                seen.insert(section);
            } else if (line.kind == Line::Entry && first) {
                const QString k = section + QLatin1Char('\n') + line.name.toCaseFolded();
                if (!keys.contains(k))
                    keys.insert(k, i);
            }
        }
    }
};

// Every read goes to the file, but a file whose stamp has not changed since
// it was last parsed is not parsed again: a print of many records asks for
// the same settings thousands of times.
std::shared_ptr<const Parsed> LoadParsed(const QString& path)
{
    struct Cache {
        std::mutex mutex;
        QString path;
        FileStamp stamp;
        std::shared_ptr<const Parsed> parsed;
    };
    static Cache cache;
    const FileStamp stamp = StampOf(path);
    {
        std::lock_guard<std::mutex> lock(cache.mutex);
        if (stamp.exists && cache.path == path && cache.stamp == stamp && cache.parsed)
            return cache.parsed;
    }
    auto parsed = std::make_shared<const Parsed>(Parse(path));
    // Only a stamp taken before the read may vouch for what was read, and
    // only once it is older than the file system's clock tick: two writes in
    // one tick can leave the same stamp behind.
    if (stamp.exists && StampOf(path) == stamp && !RecentlyModified(stamp)) {
        std::lock_guard<std::mutex> lock(cache.mutex);
        cache.path = path;
        cache.stamp = stamp;
        cache.parsed = parsed;
    }
    return parsed;
}

QList<Line> Load(const QString& path)
{
    return LoadParsed(path)->lines;
}

bool Save(const QString& path, const QList<Line>& lines, QString* error)
{
    QByteArray out;
    for (const Line& l : lines) {
        out += l.text.toUtf8();
        out += "\r\n";
    }
    const bool written = WriteFileAtomically(path, out, error);
    JobSettingsWritten();
    return written;
}

bool Same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Index of the section header, or -1.
qsizetype FindSection(const QList<Line>& lines, const QString& section)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].kind == Line::Section && Same(lines[i].name, section))
            return i;
    return -1;
}

// One past the last line belonging to the section that starts at `header`.
qsizetype SectionEnd(const QList<Line>& lines, qsizetype header)
{
    qsizetype i = header + 1;
    while (i < lines.size() && lines[i].kind != Line::Section)
        ++i;
    return i;
}

qsizetype FindKey(const QList<Line>& lines, const QString& section, const QString& key)
{
    const qsizetype s = FindSection(lines, section);
    if (s < 0)
        return -1;
    const qsizetype end = SectionEnd(lines, s);
    for (qsizetype i = s + 1; i < end; ++i)
        if (lines[i].kind == Line::Entry && Same(lines[i].name, key))
            return i;
    return -1;
}

QString Unquoted(const QString& v)
{
    if (v.size() >= 2) {
        const QChar first = v.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && v.back() == first)
            return v.mid(1, v.size() - 2);
    }
    return v;
}

}  // namespace

QString TIniFile::ProgramIniPath()
{
    return ProgramFile(QStringLiteral("norvex.ini"));
}

TIniFile TIniFile::Program()
{
    return TIniFile(ProgramIniPath());
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    const std::shared_ptr<const Parsed> parsed = LoadParsed(m_path);
    const auto it = parsed->keys.constFind(section.toCaseFolded() + QLatin1Char('\n') + key.toCaseFolded());
    return it == parsed->keys.constEnd() ? def : Unquoted(parsed->lines[*it].value);
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    const QString s = ReadString(section, key, QString()).trimmed();
    if (s.isEmpty())
        return def;
    bool ok = false;
    int v = s.toInt(&ok, 10);
    if (!ok && (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)))
        v = s.mid(2).toInt(&ok, 16);
    return ok ? v : def;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    const QString s = ReadString(section, key, QString()).trimmed();
    if (s.isEmpty())
        return def;
    return s != QLatin1String("0");
}

bool TIniFile::SectionExists(const QString& section) const
{
    return FindSection(Load(m_path), section) >= 0;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const
{
    return FindKey(Load(m_path), section, key) >= 0;
}

QStringList TIniFile::ReadSection(const QString& section) const
{
    const QList<Line> lines = Load(m_path);
    QStringList keys;
    const qsizetype s = FindSection(lines, section);
    if (s < 0)
        return keys;
    const qsizetype end = SectionEnd(lines, s);
    for (qsizetype i = s + 1; i < end; ++i)
        if (lines[i].kind == Line::Entry)
            keys.append(lines[i].name);
    return keys;
}

QStringList TIniFile::ReadSections() const
{
    QStringList names;
    for (const Line& l : Load(m_path))
        if (l.kind == Line::Section)
            names.append(l.name);
    return names;
}

namespace {
// Sets one key in the parsed lines the way the profile functions do: an
// existing key keeps its place and spelling, a new key goes after the last
// entry of its section, a new section goes to the end.
void SetValue(QList<Line>& lines, const QString& section, const QString& key, const QString& value)
{
    Line entry;
    entry.kind = Line::Entry;
    entry.name = key;
    entry.value = value;
    entry.text = key + QLatin1Char('=') + value;
    const qsizetype k = FindKey(lines, section, key);
    if (k >= 0) {
        entry.name = lines[k].name;
        entry.text = lines[k].name + QLatin1Char('=') + value;
        lines[k] = entry;
        return;
    }
    const qsizetype s = FindSection(lines, section);
    if (s < 0) {
        if (!lines.isEmpty() && !lines.back().text.trimmed().isEmpty())
            lines.append(Line());
        Line header;
        header.kind = Line::Section;
        header.name = section;
        header.text = QLatin1Char('[') + section + QLatin1Char(']');
        lines.append(header);
        lines.append(entry);
        return;
    }
    qsizetype at = SectionEnd(lines, s);
    while (at > s + 1 && lines[at - 1].kind == Line::Other && lines[at - 1].text.trimmed().isEmpty())
        --at;
    lines.insert(at, entry);
}
}  // namespace

bool TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    return WriteValues({{section, key, value}});
}

bool TIniFile::WriteValues(const QList<IniValue>& values)
{
    QList<Line> lines = Load(m_path);
    for (const IniValue& v : values)
        SetValue(lines, v.section, v.key, v.value);
    return Save(m_path, lines, &m_error);
}

bool TIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    return WriteString(section, key, QString::number(value));
}

bool TIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::DeleteKey(const QString& section, const QString& key)
{
    QList<Line> lines = Load(m_path);
    const qsizetype k = FindKey(lines, section, key);
    if (k < 0)
        return true;
    lines.removeAt(k);
    return Save(m_path, lines, &m_error);
}

bool TIniFile::EraseSection(const QString& section)
{
    QList<Line> lines = Load(m_path);
    const qsizetype s = FindSection(lines, section);
    if (s < 0)
        return true;
    lines.remove(s, SectionEnd(lines, s) - s);
    return Save(m_path, lines, &m_error);
}

void MigrateOldSettingsFile()
{
    const QString old = ProgramFile(QStringLiteral("nvxmark.ini"));
    if (QFile::exists(old))
        QFile::rename(old, TIniFile::ProgramIniPath());  // fails when norvex.ini exists: then nothing moves
}
