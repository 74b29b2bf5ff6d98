#include "model/picture_folder.h"

#include "core/ini_file.h"
#include "core/program_folder.h"
#include "core/prompter.h"
#include "settings/lang_resource.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace {

QString FolderByRule(const QString& name, const QString& labelFileName)
{
    const TIniFile ini = TIniFile::Program();
    QString folder;
    switch (ini.ReadInteger(QStringLiteral("Settings"), QStringLiteral("WhereGraphics"), 0)) {
    case 1:
        folder = labelFileName.isEmpty() ? QString() : QFileInfo(labelFileName).absolutePath();
        break;
    case 2:
        folder = ini.ReadString(QStringLiteral("Settings"), QStringLiteral("GraphicsPath"), ProgramFolder());
        break;
    default:
        folder = QFileInfo(name).path();
        if (folder == QLatin1String("."))
            folder.clear();
        break;
    }
    return folder.isEmpty() ? QDir::currentPath() : folder;
}

QImage ReadImage(const QString& path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

}  // namespace

QString PictureFilePath(const QString& name, const QString& labelFileName)
{
    // Names written on Windows carry backslashes.
    QString clean = name;
    clean.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (clean.isEmpty())
        clean = QLatin1String(kEmptyPictureName);
    const QString folder = FolderByRule(clean, labelFileName);
    return QDir(folder).absoluteFilePath(QFileInfo(clean).fileName());
}

LoadedPicture LoadPictureImage(const QString& name, const QString& labelFileName)
{
    LoadedPicture result;
    result.path = PictureFilePath(name, labelFileName);
    QString path = result.path;
    if (!QFileInfo::exists(path)) {
        const QFileInfo info(path);
        const QString asBmp = info.dir().absoluteFilePath(info.completeBaseName() + QStringLiteral(".bmp"));
        if (QFileInfo::exists(asBmp))
            path = asBmp;
    }
    if (QFileInfo::exists(path))
        result.image = ReadImage(path);
    if (!result.image.isNull()) {
        result.path = path;
        return result;
    }

    result.substituted = true;
    const QString local = QFileInfo(result.path).dir().absoluteFilePath(QLatin1String(kEmptyPictureName));
    if (local != result.path && QFileInfo::exists(local))
        result.image = ReadImage(local);
    if (result.image.isNull())
        result.image = ReadImage(QStringLiteral(":/") + QLatin1String(kEmptyPictureName));
    // Asking for the empty picture itself is no reason to bother the operator.
    if (QFileInfo(result.path).fileName().compare(QLatin1String(kEmptyPictureName), Qt::CaseInsensitive) != 0) {
        QString text = GetLangText(QStringLiteral("strFileNotFound"));
        text.replace(QLatin1String("%s"), QDir::toNativeSeparators(result.path));
        CurrentPrompter().message(WarningCaption(), text);
    }
    return result;
}
