#include "core/stored_path.h"

#include <QFileInfo>
#include <algorithm>

namespace {

qsizetype LastSeparator(const QString& path)
{
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

}  // namespace

QString FileNamePart(const QString& path)
{
    return path.mid(LastSeparator(path) + 1);
}

QString FolderPart(const QString& path)
{
    const qsizetype cut = LastSeparator(path);
    return cut < 0 ? QString() : path.left(cut + 1);
}

QString WithSeparator(const QString& folder)
{
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QLatin1Char('/');
}

QString UpperExtension(const QString& path)
{
    return QFileInfo(FileNamePart(path)).suffix().toUpper();
}
