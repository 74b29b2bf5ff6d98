#include "printing/start_database.h"

#include "core/errors.h"
#include "core/ini_file.h"
#include "core/program_folder.h"
#include "core/prompter.h"
#include "core/stored_path.h"
#include "data/connection_templates.h"
#include "model/database_binding.h"
#include "data/dataset_factory.h"
#include "model/label.h"
#include "settings/lang_resource.h"

#include <QFileInfo>

namespace {

// The number of labels: asked until a whole number comes or the operator
// cancels; nothing when cancelled.
std::optional<int> AskLabelCount()
{
    for (;;) {
        const std::optional<QString> answer =
            CurrentPrompter().inputText(QStringLiteral("Ile etykiet"), QStringLiteral("Liczba etykiet:"), QStringLiteral("1"));
        if (!answer)
            return std::nullopt;
        bool ok = false;
        const int n = answer->trimmed().toInt(&ok);
        // A negative count would reach the printer as a malformed quantity.
        if (ok && n >= 0)
            return n;
    }
}

}  // namespace

StartDatabaseSettings StartDatabaseSettings::Read()
{
    const TIniFile ini = TIniFile::Program();
    const QString section = QStringLiteral("DatabaseSettings");
    return {ini.ReadString(section, QStringLiteral("StartDatabase")), ini.ReadString(section, QStringLiteral("StartTable")),
            ini.ReadString(section, QStringLiteral("StartDatabaseLinkColumn")),
            ini.ReadString(section, QStringLiteral("StartDatabaseLabelColumn"))};
}

QString StartConnectionString(const QString& path)
{
    const QString ext = UpperExtension(path);
    if (ext == QLatin1String("MDB"))
        return AccessConnectionString(path);
    if (ext == QLatin1String("XLS"))
        return ExcelConnectionString(path, true);
    if (ext == QLatin1String("TXT"))
        return TextConnectionString(WithSeparator(QFileInfo(path).absolutePath()));
    return QString();
}

QString StartLabelsFolder(const QString& recentFile1)
{
    const TIniFile ini = TIniFile::Program();
    switch (ini.ReadInteger(QStringLiteral("Settings"), QStringLiteral("WhereLabels"), 0)) {
    case 1:
        return WithSeparator(recentFile1.isEmpty() ? ProgramFolder() : QFileInfo(recentFile1).absolutePath());
    case 2:
        return WithSeparator(ini.ReadString(QStringLiteral("Settings"), QStringLiteral("LabelsPath"), ProgramFolder()));
    default:
        return WithSeparator(ProgramFolder());
    }
}

void StartDatabase::open(const QString& path, const QString& table)
{
    const QString connection = StartConnectionString(path);
    if (connection.isEmpty())
        throw TagoraError(GetLangText(QStringLiteral("strFileNotFound")).replace(QLatin1String("%s"), path));
    m_table = OpenDataset(DataSourceFromConnectionString(connection), table);
    m_tableName = table;
}

StartDatabase::OpenResult StartDatabase::OpenFromSettings()
{
    const StartDatabaseSettings settings = StartDatabaseSettings::Read();
    if (settings.database.isEmpty() || settings.table.isEmpty())
        return OpenResult::NothingOpened;
    Close();
    m_path = settings.database;
    open(m_path, settings.table);
    return OpenResult::Opened;
}

StartDatabase::OpenResult StartDatabase::OpenFile(const QString& path)
{
    m_path = path;
    Close();
    const QString connection = StartConnectionString(path);
    if (connection.isEmpty())
        return OpenResult::NothingOpened;
    const QStringList tables = ListTables(DataSourceFromConnectionString(connection));
    const int choice = CurrentPrompter().chooseItem(GetLangText(QStringLiteral("strTableName")), tables);
    if (choice < 0 || choice >= tables.size())
        return OpenResult::Cancelled;
    open(path, tables[choice]);
    return OpenResult::Opened;
}

void StartDatabase::Close()
{
    m_table.reset();
}

StartDatabase::PrintResult StartDatabase::PrintCurrentRow(StartDatabaseHost& host)
{
    const StartDatabaseSettings settings = StartDatabaseSettings::Read();
    if (settings.linkColumn.isEmpty() || settings.labelColumn.isEmpty() || !m_table || m_table->recordCount() == 0)
        return PrintResult::NotConfigured;

    const QString folder = StartLabelsFolder(host.RecentFile1());
    const QString labelName = FileNamePart(m_table->text(settings.labelColumn));
    const QString key = m_table->text(settings.linkColumn);

    bool found = false;
    for (TLabel* label : host.OpenLabels()) {
        if (label && FileNamePart(label->FileName).compare(labelName, Qt::CaseInsensitive) == 0) {
            host.BringToFront(label);
            found = true;
        }
    }
    if (!found) {
        host.CloseAllLabels();
        host.OpenLabelFile(folder + ResolveFileCase(folder, labelName));
    }
    TLabel* label = host.ActiveLabel();
    if (!label)
        return PrintResult::NoLabel;

    // A label without a table of its own has nothing to find the key in.
    Dataset* data = label->Data();
    if (!data || !data->hasField(settings.linkColumn)
        || !data->locate(settings.linkColumn, key, LocateMode::Exact)) {
        CurrentPrompter().message(QStringLiteral("Uwaga"), QStringLiteral("Nie znaleziono rekordu!"));
        return PrintResult::NotFound;
    }
    host.RefreshDatabaseValues(*label);
    const std::optional<int> count = AskLabelCount();
    if (!count || !host.PrepareQuestions(*label))
        return PrintResult::Cancelled;
    host.PrintLabels(*label, *count);
    return PrintResult::Printed;
}
