/*
 * Turns a file name or connection string into a DataSource and opens the backend for its kind.
 * DataSourceFor() first decides whether the text is a connection string. If it is,
 * ParseKeyValues() splits it and DataSourceFromConnectionString() reads the provider and options;
 * otherwise the upper-cased extension is looked up in kExtensions. ListTables() and OpenByKind()
 * both switch on the kind. OpenDataset() wraps OpenByKind() and gives each CursorDataset a
 * reopener holding copies of the source and table name, so reopen() repeats the same open.
 */
#include "data/dataset_factory.h"

#include "core/errors.h"
#include "data/cursor_dataset.h"
#include "data/dbf_dataset.h"
#include "data/isolated_reader.h"
#include "data/odbc_source.h"
#include "data/sqlite_dataset.h"
#include "data/text_dataset.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <utility>
#include <vector>

namespace {

struct ExtensionKind {
    const char* extension;
    DataSourceKind kind;
};
// Entries are upper case because DataSourceKindOfFile() compares them with the upper-cased suffix.
constexpr ExtensionKind kExtensions[] = {
    {"DAT", DataSourceKind::Embedded},
    {"MDB", DataSourceKind::Access},
    {"XLS", DataSourceKind::Excel},
    {"TXT", DataSourceKind::Text},
    {"DBF", DataSourceKind::DBase},
};

using KeyValues = std::vector<std::pair<QString, QString>>;

// "Key=Value;Key=\"Value; with ; inside\";…" — values may be quoted with
// double or single quotes (doubled to escape) or braces.
KeyValues ParseKeyValues(const QString& s)
{
    KeyValues out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        // Separators and blanks are skipped here, so empty segments such as ";;" add no pair.
        while (i < n && (s[i] == QLatin1Char(';') || s[i].isSpace()))
            ++i;
        const qsizetype keyStart = i;
        // A key ends at '=' or ';'; a segment with no '=' still yields its key, paired with an
        // empty value.
        while (i < n && s[i] != QLatin1Char('=') && s[i] != QLatin1Char(';'))
            ++i;
        const QString key = s.mid(keyStart, i - keyStart).trimmed();
        QString value;
        if (i < n && s[i] == QLatin1Char('=')) {
            ++i;
            while (i < n && s[i] == QLatin1Char(' '))
                ++i;
            const QChar open = i < n ? s[i] : QChar();
            // A brace closes with '}', and a quote closes with the same quote character.
            const QChar close = open == QLatin1Char('{') ? QLatin1Char('}') : open;
            if (open == QLatin1Char('"') || open == QLatin1Char('\'') || open == QLatin1Char('{')) {
                ++i;
                while (i < n) {
                    if (s[i] == close) {
                        // Inside quotes a doubled quote is one literal quote, so 'O''Brien' gives
                        // O'Brien; braces have no escape, and the first '}' ends the value.
                        if (close != QLatin1Char('}') && i + 1 < n && s[i + 1] == close) {
                            value += close;
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    value += s[i++];
                }
                // Anything after the closing quote up to the next ';' is dropped: "a" x gives a.
                while (i < n && s[i] != QLatin1Char(';'))
                    ++i;
            } else {
                const qsizetype start = i;
                while (i < n && s[i] != QLatin1Char(';'))
                    ++i;
                // Only unquoted values are trimmed; a quoted value keeps its inner blanks.
                value = s.mid(start, i - start).trimmed();
            }
        }
        // Segments with an empty key, such as "=x", are dropped.
        if (!key.isEmpty())
            out.emplace_back(key, value);
    }
    return out;
}

QString Lookup(const KeyValues& kv, const char* key)
{
    for (const auto& [k, v] : kv)
        if (k.compare(QLatin1String(key), Qt::CaseInsensitive) == 0)
            return v;
    return QString();
}

// A "HDR=No" inside the extended properties of a spreadsheet string.
bool HeaderOption(const QString& extended)
{
    // Only a value of "No" (any case) turns the header off; a missing HDR or any other value means
    // the first row holds names.
    for (const auto& [k, v] : ParseKeyValues(extended))
        if (k.compare(QLatin1String("HDR"), Qt::CaseInsensitive) == 0)
            return v.compare(QLatin1String("No"), Qt::CaseInsensitive) != 0;
    return true;
}

QString WithoutTrailingSeparator(QString path)
{
    // The size check keeps a lone "/" root; "C:\dane\" becomes "C:\dane".
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path;
}

// A table file of a folder source: "dane.txt", or "dane#txt" as text
// connections have named it.
QString TableFile(const DataSource& source, const QString& table)
{
    const QFileInfo info(source.path);
    // When the path is a file, it is the table and the table name is ignored.
    if (!info.isDir())
        return source.path;
    if (table.isEmpty())
        throw TagoraError(QStringLiteral("No table name given for %1").arg(source.path));
    QString file = QDir(source.path).filePath(table);
    // The '#' spelling is tried only when the name as given does not exist, and only its last '#'
    // is replaced: "dane#txt" becomes "dane.txt". If that file is missing too, the dotted path is
    // returned and the backend reports it.
    if (!QFileInfo::exists(file) && table.contains(QLatin1Char('#'))) {
        QString dotted = table;
        dotted[dotted.lastIndexOf(QLatin1Char('#'))] = QLatin1Char('.');
        file = QDir(source.path).filePath(dotted);
    }
    return file;
}

QStringList FolderTables(const QString& folder, const QStringList& patterns)
{
    // Only files are listed, sorted by name without regard to case.
    return QDir(folder).entryList(patterns, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

}  // namespace

DataSourceKind DataSourceKindOfFile(const QString& path)
{
    // The suffix is the text after the last dot, so "a.old.dbf" is DBF; a name without an
    // extension is Other.
    const QString ext = QFileInfo(path).suffix().toUpper();
    for (const ExtensionKind& e : kExtensions)
        if (ext == QLatin1String(e.extension))
            return e.kind;
    return DataSourceKind::Other;
}

bool IsConnectionString(const QString& text)
{
    // "Key=…" where the key is a word (with blanks): a path such as
    // "C:\dane\a=b.dat" or "/d/a=b.dat" has separators before its '='.
    static const QRegularExpression key(QStringLiteral("^\\s*[A-Za-z][A-Za-z0-9 _.]*="));
    // The key must start with a letter and hold only letters, digits, blanks, '_' or '.', so
    // "C:\x=y" fails at ':'. Even a match counts as a file name when a file of that exact name
    // exists.
    return key.match(text).hasMatch() && !QFileInfo::exists(text);
}

DataSource DataSourceFromConnectionString(const QString& connection)
{
    const KeyValues kv = ParseKeyValues(connection);
    const QString provider = Lookup(kv, "Provider");
    const QString dataSource = Lookup(kv, "Data Source");
    DataSource source;
    // Jet and ACE providers name a file; the extended properties pick the kind in the order Excel,
    // text, dBASE, and anything else is Access.
    if (provider.contains(QLatin1String("Jet.OLEDB"), Qt::CaseInsensitive)
        || provider.contains(QLatin1String("ACE.OLEDB"), Qt::CaseInsensitive)) {
        const QString extended = Lookup(kv, "Extended Properties");
        source.path = dataSource;
        if (extended.contains(QLatin1String("Excel"), Qt::CaseInsensitive)) {
            source.kind = DataSourceKind::Excel;
            source.header = HeaderOption(extended);
        } else if (extended.startsWith(QLatin1String("text"), Qt::CaseInsensitive)) {
            source.kind = DataSourceKind::Text;
            // A text source names a folder; trailing separators are cut so the folder path used
            // later has none.
            source.path = WithoutTrailingSeparator(dataSource);
        } else if (extended.contains(QLatin1String("dBASE"), Qt::CaseInsensitive)) {
            source.kind = DataSourceKind::DBase;
        } else {
            source.kind = DataSourceKind::Access;
        }
        return source;
    }
    if (provider.startsWith(QLatin1String("VFPOLEDB"), Qt::CaseInsensitive)) {
        source.kind = DataSourceKind::DBase;
        source.path = dataSource;
        source.foxPro = true;
        return source;
    }
    source.kind = DataSourceKind::Odbc;
    if (provider.startsWith(QLatin1String("MSDASQL"), Qt::CaseInsensitive)) {
        // OLE DB over ODBC: the ODBC part is in the extended properties or
        // the data source names a DSN.
        const QString extended = Lookup(kv, "Extended Properties");
        // Without extended properties the data source is taken as a DSN: "Provider=MSDASQL;Data
        // Source=Kasa" gives "DSN=Kasa".
        source.connection = !extended.isEmpty() ? extended : QStringLiteral("DSN=") + dataSource;
    } else {
        // Any other provider, or none, hands the whole string, Provider key included, to ODBC.
        source.connection = connection;
    }
    return source;
}

DataSource DataSourceFor(const QString& fileOrConnection, bool header)
{
    if (IsConnectionString(fileOrConnection))
        return DataSourceFromConnectionString(fileOrConnection);
    DataSource source;
    // An empty name gives None, for which ListTables() returns no tables and OpenDataset() throws
    // "No data source".
    source.kind = fileOrConnection.isEmpty() ? DataSourceKind::None : DataSourceKindOfFile(fileOrConnection);
    source.path = fileOrConnection;
    source.header = header;
    return source;
}

QStringList ListTables(const DataSource& source)
{
    switch (source.kind) {
    case DataSourceKind::Embedded:
        return SqliteDataset::TableNames(source.path);
    case DataSourceKind::Access:
        return IsolatedTableNames(IsolatedKind::Access, source.path);
    case DataSourceKind::Excel:
        return IsolatedTableNames(IsolatedKind::Workbook, source.path);
    case DataSourceKind::Text:
        // A folder lists its .txt, .csv and .tab files; a single file lists only its own name.
        if (QFileInfo(source.path).isDir())
            return FolderTables(source.path, {QStringLiteral("*.txt"), QStringLiteral("*.csv"), QStringLiteral("*.tab")});
        return {QFileInfo(source.path).fileName()};
    case DataSourceKind::DBase:
        if (QFileInfo(source.path).isDir())
            return FolderTables(source.path, {QStringLiteral("*.dbf")});
        return {QFileInfo(source.path).fileName()};
    case DataSourceKind::Other:
        // Other is decided by content: an SQLite file lists its tables, and anything else is
        // treated as a one-table file.
        if (IsSqliteFile(source.path))
            return SqliteDataset::TableNames(source.path);
        return {QFileInfo(source.path).fileName()};
    case DataSourceKind::Odbc:
        return OdbcTableNames(source.connection);
    case DataSourceKind::None:
        break;
    }
    return {};
}

namespace {

std::unique_ptr<Dataset> OpenByKind(const DataSource& source, const QString& table)
{
    switch (source.kind) {
    case DataSourceKind::Embedded:
        return std::make_unique<SqliteDataset>(source.path, table);
    case DataSourceKind::Access: {
        QString name = table;
        // An Access table opened without a name falls back to the first name IsolatedTableNames()
        // returns; a database with no tables throws.
        if (name.isEmpty()) {
            const QStringList tables = IsolatedTableNames(IsolatedKind::Access, source.path);
            if (tables.isEmpty())
                throw TagoraError(QStringLiteral("%1 holds no table").arg(source.path));
            name = tables.first();
        }
        return OpenIsolatedTable(IsolatedKind::Access, source.path, name, false);
    }
    case DataSourceKind::Excel:
        return OpenIsolatedTable(IsolatedKind::Workbook, source.path, table, source.header);
    case DataSourceKind::Text:
        // TableFile() throws when the source is a folder and no table was named.
        return std::make_unique<TextDataset>(TableFile(source, table));
    case DataSourceKind::DBase:
        return std::make_unique<DbfDataset>(TableFile(source, table));
    case DataSourceKind::Other:
        if (IsSqliteFile(source.path))
            return std::make_unique<SqliteDataset>(source.path, table);
        // A non-SQLite file of any other extension is opened as dBASE, and DbfDataset throws if it
        // is not one.
        return std::make_unique<DbfDataset>(source.path);
    case DataSourceKind::Odbc:
        return OpenOdbcTable(source.connection, table);
    case DataSourceKind::None:
        break;
    }
    // Only None reaches here, since every other case returns.
    throw TagoraError(QStringLiteral("No data source"));
}

}  // namespace

std::unique_ptr<Dataset> OpenDataset(const DataSource& source, const QString& table)
{
    std::unique_ptr<Dataset> data = OpenByKind(source, table);
    // Only cursor-based backends get a reopener; the others keep Dataset's null reopen(). The
    // reopened table comes from OpenDataset() too, so it can be reopened again.
    if (auto* cursor = dynamic_cast<CursorDataset*>(data.get()))
        cursor->setReopener([source, table] { return OpenDataset(source, table); });
    return data;
}

std::unique_ptr<Dataset> OpenDataset(const QString& fileOrConnection, const QString& table, bool header)
{
    return OpenDataset(DataSourceFor(fileOrConnection, header), table);
}
