#include "model/label_database.h"

#include "core/errors.h"
#include "core/prompter.h"
#include "model/database_binding.h"
#include "data/dataset.h"
#include "data/dataset_factory.h"
#include "model/label.h"
#include "settings/lang_resource.h"

#include <QFileInfo>

namespace {

LabelDatasetOpener& Opener()
{
    static LabelDatasetOpener opener;
    return opener;
}

}  // namespace

LabelDatasetOpener SetLabelDatasetOpener(LabelDatasetOpener opener)
{
    LabelDatasetOpener previous = std::move(Opener());
    Opener() = std::move(opener);
    return previous;
}

void OpenLabelDatabase(TLabel& label, const QString& labelFile)
{
    if (label.FullDatabaseName.size() < 4)
        return;
    if (!Opener()) {
        OpenDatabaseAtLoad(label);
        return;
    }
    // A label bound through a connection string has no file to look for.
    // The string is its FullDatabaseName, whether or not the label also
    // kept it as ADOConnectionString (older label files have no such field).
    const bool connection = IsConnectionString(label.FullDatabaseName);
    const QString source = connection ? label.FullDatabaseName : LabelDataFilePath(label);
    if (!connection && !QFileInfo::exists(source)) {
        QString text = GetLangText(QStringLiteral("strFileNotFound"));
        text.replace(QLatin1String("%s"), source);
        CurrentPrompter().message(WarningCaption(), text);
        return;
    }
    try {
        label.SetData(Opener()(label, source));
    } catch (const TagoraError& e) {
        CurrentPrompter().message(ErrorCaption(), e.text());
    }
}
