#include "model/label_database.h"

#include "core/errors.h"
#include "core/ini_file.h"
#include "core/program_folder.h"
#include "core/prompter.h"
#include "model/database_binding.h"
#include "data/dataset.h"
#include "model/label.h"
#include "settings/lang_resource.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

LabelDatasetOpener& Opener()
{
    static LabelDatasetOpener opener;
    return opener;
}

QString WithDelimiter(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    return folder;
}

// Windows paths in old labels: both separators name folders.
QString FolderPart(const QString& stored)
{
    const qsizetype cut = std::max(stored.lastIndexOf(QLatin1Char('/')), stored.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? QDir::currentPath() : stored.left(cut);
}

}  // namespace

QString LabelDatabasePath(const TLabel& label, const QString& labelFile)
{
    const TIniFile ini = TIniFile::Program();
    QString folder;
    switch (ini.ReadInteger(QStringLiteral("Settings"), QStringLiteral("WhereDatabase"), 0)) {
    case 1: folder = FolderPart(label.FullDatabaseName); break;
    case 2: folder = ini.ReadString(QStringLiteral("Settings"), QStringLiteral("DatabasePath"), ProgramFolder()); break;
    case 3: folder = QFileInfo(labelFile).absolutePath(); break;
    default: folder = ProgramFolder(); break;
    }
    return WithDelimiter(folder) + FileNamePart(label.FullDatabaseName);
}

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
    const bool connection = !label.ADOConnectionString.isEmpty() && label.FullDatabaseName == label.ADOConnectionString;
    const QString source = connection ? label.ADOConnectionString : LabelDatabasePath(label, labelFile);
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
