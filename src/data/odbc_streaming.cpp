#include "data/odbc_streaming.h"

#include <QFileInfo>
#include <odbcinst.h>
#include <utility>
#include <vector>

namespace {

// Rows the driver asks the server for at a time: a few hundred kilobytes
// for rows of label data, and few enough round trips that the batches cost
// no noticeable time.
constexpr const char* kBatchRows = "1000";

struct Attribute {
    QString key;  // trimmed; compared without regard to case
    QString value;
};

// "KEY=value;KEY={value with ; and }} in it};..." as the driver manager
// splits it. A first part with no "=" is the data source's name (Qt SQL
// puts "DSN=" before such a string).
std::vector<Attribute> Attributes(const QString& s)
{
    std::vector<Attribute> out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const qsizetype keyEnd = [&] {
            qsizetype k = i;
            while (k < n && s[k] != QLatin1Char('=') && s[k] != QLatin1Char(';'))
                ++k;
            return k;
        }();
        Attribute a{s.mid(i, keyEnd - i).trimmed(), QString()};
        i = keyEnd;
        if (i < n && s[i] == QLatin1Char('=')) {
            ++i;
            while (i < n && s[i] == QLatin1Char(' '))
                ++i;
            if (i < n && s[i] == QLatin1Char('{')) {
                for (++i; i < n; ++i) {
                    if (s[i] == QLatin1Char('}')) {
                        if (i + 1 < n && s[i + 1] == QLatin1Char('}')) {
                            a.value += QLatin1Char('}');
                            ++i;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    a.value += s[i];
                }
                while (i < n && s[i] != QLatin1Char(';'))
                    ++i;
            } else {
                const qsizetype end = s.indexOf(QLatin1Char(';'), i);
                a.value = s.mid(i, (end < 0 ? n : end) - i).trimmed();
                i = end < 0 ? n : end;
            }
        } else if (out.empty() && !a.key.isEmpty()) {
            a.value = a.key;
            a.key = QStringLiteral("DSN");
        }
        ++i;  // the ';'
        if (!a.key.isEmpty())
            out.push_back(std::move(a));
    }
    return out;
}

bool HasKey(const std::vector<Attribute>& attributes, std::initializer_list<const char*> names)
{
    for (const Attribute& a : attributes)
        for (const char* name : names)
            if (a.key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

QString Value(const std::vector<Attribute>& attributes, const char* name)
{
    for (const Attribute& a : attributes)
        if (a.key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return a.value;
    return QString();
}

// The driver manager keeps where its settings are for the life of the
// process and what it read of them for a few seconds.
QString ManagerSetting(const QString& section, const char* entry, const char* file)
{
    char buffer[1024] = {};
    const QByteArray name = section.toLocal8Bit();
    if (SQLGetPrivateProfileString(name.constData(), entry, "", buffer, int(sizeof buffer), file) <= 0)
        return QString();
    return QString::fromLocal8Bit(buffer).trimmed();
}

// The library behind a driver's name (or the library itself when it is
// given as a path).
QString DriverLibrary(const QString& driver, const OdbcSetting& setting)
{
    if (driver.contains(QLatin1Char('/')))
        return driver;
    const QString library = setting(driver, "Driver64", "odbcinst.ini");
    return library.isEmpty() ? setting(driver, "Driver", "odbcinst.ini") : library;
}

bool IsPostgresDriver(const QString& library)
{
    // psqlodbcw.so (Unicode), psqlodbca.so (ANSI), psqlodbc.so elsewhere.
    return QFileInfo(library).fileName().startsWith(QLatin1String("psqlodbc"), Qt::CaseInsensitive);
}

}  // namespace

QString WithCursorReads(const QString& connectionString)
{
    return WithCursorReads(connectionString, ManagerSetting);
}

QString WithCursorReads(const QString& connectionString, const OdbcSetting& setting)
{
    const std::vector<Attribute> attributes = Attributes(connectionString);
    QString driver = Value(attributes, "DRIVER");
    const QString dsn = driver.isEmpty() ? Value(attributes, "DSN") : QString();
    if (!dsn.isEmpty())
        driver = setting(dsn, "Driver", "odbc.ini");
    if (driver.isEmpty() || !IsPostgresDriver(DriverLibrary(driver, setting)))
        return connectionString;

    // "B6" and "A7" are the driver's short names for the two settings; "CX"
    // carries the cursor setting among its packed flags. The driver takes
    // them from a data source's entry too, but not from its own entry.
    const auto inDataSource = [&](const char* entry) {
        return !dsn.isEmpty() && !setting(dsn, entry, "odbc.ini").isEmpty();
    };
    if (HasKey(attributes, {"UseDeclareFetch", "B6", "CX"}) || inDataSource("UseDeclareFetch"))
        return connectionString;
    QString out = connectionString.trimmed();
    if (!out.isEmpty() && !out.endsWith(QLatin1Char(';')))
        out += QLatin1Char(';');
    out += QLatin1String("UseDeclareFetch=1;");
    if (!HasKey(attributes, {"Fetch", "A7"}) && !inDataSource("Fetch"))
        out += QLatin1String("Fetch=") + QLatin1String(kBatchRows) + QLatin1Char(';');
    return out;
}
