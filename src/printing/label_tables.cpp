#include "printing/label_tables.h"

#include "core/errors.h"
#include "core/prompter.h"
#include "data/dataset_factory.h"
#include "model/label.h"
#include "model/label_database.h"
#include "settings/lang_resource.h"

#include <QFileInfo>

std::unique_ptr<Dataset> OpenLabelTable(const TLabel& label, const QString& source)
{
    DataSource data = DataSourceFor(source, label.ColumnNamesInFirstRow);
    const QString suffix = QFileInfo(source).suffix().toUpper();
    if (data.kind == DataSourceKind::Other && (suffix == QLatin1String("CSV") || suffix == QLatin1String("TAB")))
        data.kind = DataSourceKind::Text;
    if (data.kind == DataSourceKind::DBase && label.FoxPro)
        data.foxPro = true;
    QString table;
    switch (data.kind) {
    case DataSourceKind::Access:
    case DataSourceKind::Excel:
    case DataSourceKind::Odbc: {
        const QStringList tables = ListTables(data);
        if (tables.contains(label.AccessTableName)) {
            table = label.AccessTableName;
            break;
        }
        if (tables.isEmpty())
            throw TagoraError(QStringLiteral("%1: no table").arg(source));
        const int chosen = CurrentPrompter().chooseItem(GetLangText(QStringLiteral("strTableName")), tables);
        if (chosen < 0 || chosen >= tables.size())
            throw TagoraError(QStringLiteral("%1: no table chosen").arg(source));
        table = tables[chosen];
        break;
    }
    case DataSourceKind::Text:
    case DataSourceKind::DBase:
        // A folder source (a connection string) names its table file.
        if (QFileInfo(data.path).isDir())
            table = label.AccessTableName;
        break;
    default:
        break;
    }
    return OpenDataset(data, table);
}

void InstallLabelTableOpener()
{
    SetLabelDatasetOpener([](const TLabel& label, const QString& source) { return OpenLabelTable(label, source); });
}
