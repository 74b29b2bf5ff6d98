#include "model/database_binding.h"

#include "core/errors.h"
#include "core/ini_file.h"
#include "core/input_file.h"
#include "core/program_folder.h"
#include "core/stored_path.h"
#include "core/prompter.h"
#include "data/connection_templates.h"
#include "data/dataset_factory.h"
#include "model/label.h"
#include "settings/lang_resource.h"

#include <QDir>
#include <QFileInfo>
#include <climits>
#include <limits>

namespace {

int WhereDatabase()
{
    return TIniFile::Program().ReadInteger(QStringLiteral("Settings"), QStringLiteral("WhereDatabase"), 0);
}

QString DatabasePathSetting()
{
    return TIniFile::Program().ReadString(QStringLiteral("Settings"), QStringLiteral("DatabasePath"), ProgramFolder());
}

// Opens the table and hands it to the label; engine errors go to the
// operator with the engine's text.
bool OpenInto(TLabel& label, const DataSource& source, const QString& table)
{
    try {
        label.SetData(OpenDataset(source, table));
        return true;
    } catch (const TagoraError& e) {
        label.SetData(nullptr);
        CurrentPrompter().message(ErrorCaption(), e.text());
        return false;
    }
}

bool ListTablesOrReport(const DataSource& source, QStringList* tables)
{
    try {
        *tables = ListTables(source);
        return true;
    } catch (const TagoraError& e) {
        CurrentPrompter().message(ErrorCaption(), e.text());
        return false;
    }
}

// Where `name` is in `tables`, letter case aside; -1 when it is not.
qsizetype IndexOfTable(const QStringList& tables, const QString& name)
{
    if (name.isEmpty())
        return -1;
    const qsizetype exact = tables.indexOf(name);
    if (exact >= 0)
        return exact;
    for (qsizetype i = 0; i < tables.size(); ++i)
        if (tables[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The table chooser; -1 when cancelled.
int ChooseTable(const QStringList& tables)
{
    return CurrentPrompter().chooseItem(GetLangText(QStringLiteral("strTableName")), tables);
}

}  // namespace

bool NamesDatabase(const QString& fullDatabaseName)
{
    return fullDatabaseName.size() >= 4;
}

bool IsSpreadsheetSource(const TLabel& label)
{
    return !IsConnectionString(label.FullDatabaseName) && UpperExtension(label.FullDatabaseName) == QLatin1String("XLS");
}

QString ResolveFileCase(const QString& folder, const QString& name)
{
    if (name.isEmpty() || QFileInfo::exists(folder + name))
        return name;
    const QStringList entries = QDir(folder).entryList(QDir::Files);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return name;
}

QString DatabaseFolderAtLoad(const TLabel& label)
{
    switch (WhereDatabase()) {
    case 1: {
        // A stored name without a folder is looked for where the program
        // runs, not at the root of the file system.
        const QString folder = FolderPart(label.FullDatabaseName);
        return WithSeparator(folder.isEmpty() ? QDir::currentPath() : folder);
    }
    case 2:
        return WithSeparator(DatabasePathSetting());
    case 3:
        return WithSeparator(QFileInfo(label.FileName).absolutePath());
    default:
        return WithSeparator(ProgramFolder());
    }
}

QString DatabaseDialogFolder(const TLabel& label)
{
    switch (WhereDatabase()) {
    case 1: {
        const QString folder = FolderPart(label.FullDatabaseName);
        return folder.isEmpty() || IsConnectionString(label.FullDatabaseName) ? QDir::currentPath() : folder;
    }
    case 2:
        return DatabasePathSetting();
    case 3:
        return QFileInfo(label.FileName).absolutePath();
    default:
        return ProgramFolder();
    }
}

bool OpenDatabaseFile(TLabel& label, const QString& path)
{
    label.FullDatabaseName = path;
    label.SetData(nullptr);
    label.FoxPro = false;

    const QFileInfo info(path);
    const QString ext = UpperExtension(path);
    const QString folder = info.absolutePath();
    DataSource source;
    QString table;
    if (ext == QLatin1String("DAT")) {
        source = DataSourceFor(path);
        source.kind = DataSourceKind::Embedded;
        table = info.fileName();
    } else if (ext == QLatin1String("MDB") || ext == QLatin1String("XLS")) {
        QString connection;
        if (ext == QLatin1String("XLS")) {
            const Answer a = CurrentPrompter().yesNoCancel(GetLangText(QStringLiteral("strDatabaseProperties")),
                                                           GetLangText(QStringLiteral("strColumnNamesInFirstRow")) + QLatin1Char('?'));
            if (a == Answer::Cancel)
                return false;
            label.ColumnNamesInFirstRow = a == Answer::Yes;
            connection = ExcelConnectionString(path, label.ColumnNamesInFirstRow);
        } else {
            connection = AccessConnectionString(path);
        }
        source = DataSourceFromConnectionString(connection);
        QStringList tables;
        if (!ListTablesOrReport(source, &tables))
            return false;
        const int choice = ChooseTable(tables);
        if (choice < 0 || choice >= tables.size())
            return false;
        label.AccessTableName = tables[choice];
        table = label.AccessTableName;
    } else if (ext == QLatin1String("TXT")) {
        source = DataSourceFromConnectionString(TextConnectionString(WithSeparator(folder)));
        label.AccessTableName = info.fileName();
        table = label.AccessTableName;
    } else if (ext == QLatin1String("DBF")) {
        label.FoxPro = CurrentPrompter().yesNo(QStringLiteral("DBF"), GetLangText(QStringLiteral("strFoxProFormat")) + QLatin1Char('?'))
                       == Answer::Yes;
        source = DataSourceFromConnectionString(label.FoxPro ? FoxProConnectionString(folder) : DBaseConnectionString(folder));
        label.AccessTableName = info.fileName();
        table = label.AccessTableName;
    } else {
        source = DataSourceFor(path);
        source.kind = DataSourceKind::Other;
        table = info.fileName();
    }
    return OpenInto(label, source, table);
}

bool OpenDatabaseConnection(TLabel& label, const QString& connection)
{
    label.FullDatabaseName = connection;
    label.ADOConnectionString = connection;
    label.SetData(nullptr);
    const DataSource source = DataSourceFromConnectionString(connection);
    QStringList tables;
    if (!ListTablesOrReport(source, &tables))
        return false;
    const int choice = ChooseTable(tables);
    if (choice < 0 || choice >= tables.size())
        return false;
    label.AccessTableName = tables[choice];
    return OpenInto(label, source, label.AccessTableName);
}

bool OpenDatabaseAtLoad(TLabel& label)
{
    label.SetData(nullptr);
    if (!NamesDatabase(label.FullDatabaseName))
        return false;

    // A label bound through a connection string reopens through it.
    if (IsConnectionString(label.FullDatabaseName)) {
        const DataSource source = DataSourceFromConnectionString(label.FullDatabaseName);
        if (label.AccessTableName.isEmpty()) {
            QStringList tables;
            if (!ListTablesOrReport(source, &tables))
                return false;
            const int choice = ChooseTable(tables);
            label.AccessTableName = choice >= 0 && choice < tables.size() ? tables[choice] : tables.value(0);
        }
        return !label.AccessTableName.isEmpty() && OpenInto(label, source, label.AccessTableName);
    }
    return OpenLabelTableFile(label, LabelDataFilePath(label));
}

QString LabelDataFilePath(const TLabel& label)
{
    const QString folder = DatabaseFolderAtLoad(label);
    return folder + ResolveFileCase(folder, FileNamePart(label.FullDatabaseName));
}

bool CheckTableFile(const QString& path, QString* error)
{
    // Delimited text is held in memory whole, its characters counted in 31
    // bits; a file is never shorter in bytes than in characters.
    constexpr qint64 kMaxTextTableBytes = INT_MAX - 1;
    const QString ext = UpperExtension(path);
    const bool text = ext == QLatin1String("TXT") || ext == QLatin1String("CSV") || ext == QLatin1String("TAB");
    QString why;
    if (CheckInputFile(path, text ? kMaxTextTableBytes : std::numeric_limits<qint64>::max(), &why))
        return true;
    *error = QStringLiteral("%1: %2").arg(path, why);
    return false;
}

bool OpenLabelTableFile(TLabel& label, const QString& path, bool otherFile)
{
    label.SetData(nullptr);
    const QFileInfo info(path);
    if (!info.exists()) {
        CurrentPrompter().message(WarningCaption(), GetLangText(QStringLiteral("strFileNotFound")).replace(QLatin1String("%s"), path));
        return false;
    }
    QString error;
    if (!CheckTableFile(path, &error)) {
        CurrentPrompter().message(WarningCaption(), error);
        return false;
    }
    const QString fileName = info.fileName();
    const QString folder = WithSeparator(info.absolutePath());
    const QString ext = UpperExtension(fileName);

    DataSource source;
    QString table = fileName;
    if (ext == QLatin1String("DAT")) {
        source = DataSourceFor(path);
        source.kind = DataSourceKind::Embedded;
    } else if (ext == QLatin1String("DBF") && label.FoxPro) {
        source = DataSourceFromConnectionString(QStringLiteral("Provider=VFPOLEDB.1;Data Source=") + folder
                                                + QStringLiteral(";Password=\"\";Collating Sequence=MACHINE;"));
    } else if (ext == QLatin1String("TXT") || ext == QLatin1String("CSV") || ext == QLatin1String("TAB")) {
        // Delimited text: the file the label names is its table, whatever
        // letter case the stored name had.
        source = DataSourceFromConnectionString(TextConnectionString(folder));
    } else if (ext == QLatin1String("MDB") || ext == QLatin1String("XLS")) {
        const QString connection = ext == QLatin1String("MDB") ? AccessConnectionString(path)
                                                               : ExcelConnectionString(path, label.ColumnNamesInFirstRow);
        source = DataSourceFromConnectionString(connection);
        QStringList tables;
        if (!ListTablesOrReport(source, &tables))
            return false;
        // The label's own table when the file has it (table names compare
        // without regard to case, as the engines of the original platform
        // did); otherwise the table chooser, shown once: whatever is
        // selected, even after Cancel, is taken.
        const qsizetype own = IndexOfTable(tables, label.AccessTableName);
        if (own >= 0) {
            table = tables[own];
        } else if (!label.AccessTableName.isEmpty() && !otherFile && !CurrentPrompter().hasOperator()) {
            // Nobody can choose, and the first table would print records
            // the label was never bound to.
            const QString held = tables.isEmpty() ? QStringLiteral("no table")
                                                  : QStringLiteral("only ") + tables.join(QStringLiteral(", "));
            CurrentPrompter().message(ErrorCaption(), QStringLiteral("the table \"%1\" is not in %2, which holds %3")
                                                          .arg(label.AccessTableName, path, held));
            return false;
        } else {
            const int choice = ChooseTable(tables);
            label.AccessTableName = choice >= 0 && choice < tables.size() ? tables[choice] : tables.value(0);
            table = label.AccessTableName;
        }
        if (table.isEmpty())
            return false;
    } else {
        source = DataSourceFor(path);
        source.kind = ext == QLatin1String("DBF") ? DataSourceKind::DBase : DataSourceKind::Other;
    }
    return OpenInto(label, source, table);
}

bool RefreshTable(TLabel& label)
{
    Dataset* data = label.Data();
    if (!data)
        return false;
    const int64_t position = data->recNo();
    try {
        std::unique_ptr<Dataset> fresh = data->reopen();
        if (!fresh)
            return true;  // nothing to read again from
        label.SetData(std::move(fresh));
    } catch (const TagoraError& e) {
        label.SetData(nullptr);
        CurrentPrompter().message(ErrorCaption(), e.text());
        return false;
    }
    Dataset* reopened = label.Data();
    reopened->first();
    if (position > 1)
        reopened->moveBy(int(std::min<int64_t>(position - 1, INT_MAX)));
    return true;
}

void CloseDatabase(TLabel& label)
{
    label.SetData(nullptr);
    label.FullDatabaseName.clear();
    label.ADOConnectionString.clear();
}

bool DatabaseMenuEnabled(const TLabel& label)
{
    return label.Data() != nullptr || UpperExtension(label.FullDatabaseName) == QLatin1String("XLS");
}

QString StoredDatabaseName(const TLabel& label)
{
    QString name = label.FullDatabaseName;
    if (label.FoxPro && UpperExtension(name) == QLatin1String("DBF"))
        name.replace(name.size() - 3, 3, QStringLiteral("DFP"));
    return name;
}

void ApplyStoredDatabaseName(TLabel& label, const QString& stored)
{
    label.FullDatabaseName = stored;
    label.FoxPro = UpperExtension(stored) == QLatin1String("DFP");
    if (label.FoxPro)
        label.FullDatabaseName.replace(stored.size() - 3, 3, QStringLiteral("DBF"));
}

QString ColumnLetters(int index)
{
    if (index < 26)
        return QString(QChar(u'A' + index));
    return QString(QChar(u'A' + index / 26 - 1)) + QChar(u'A' + index % 26);
}

QStringList FieldChooserItems(const TLabel& label)
{
    const Dataset* data = label.Data();
    if (!data)
        return {};
    const QStringList names = data->fieldNames();
    if (IsSpreadsheetSource(label) && !label.ColumnNamesInFirstRow) {
        QStringList letters;
        for (int i = 0; i < names.size(); ++i)
            letters << ColumnLetters(i);
        return letters;
    }
    QStringList sorted = names;
    sorted.sort(Qt::CaseInsensitive);
    return sorted;
}
