#include "core/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString ProgramFolder()
{
    const QByteArray home = qgetenv("TAGORA_HOME");
    if (!home.isEmpty()) {
        // Asked for with every setting read; an absolute folder does not
        // depend on the working folder, so its cleaned form can be kept.
        thread_local QByteArray lastHome;
        thread_local QString lastFolder;
        if (home == lastHome)
            return lastFolder;
        const QString folder = QDir(QString::fromLocal8Bit(home)).absolutePath();
        if (home.startsWith('/')) {
            lastHome = home;
            lastFolder = folder;
        }
        return folder;
    }
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

QString ProgramFile(const QString& name)
{
    const QString folder = ProgramFolder();
    // A print asks for the settings file's path with every label.
    thread_local QString lastFolder, lastName, lastPath;
    if (folder == lastFolder && name == lastName && !lastPath.isEmpty())
        return lastPath;
    QString path;
    if (!name.isEmpty() && !QDir::isAbsolutePath(name) && !folder.endsWith(QLatin1Char('/')))
        path = folder + QLatin1Char('/') + name;
    else
        path = QDir(folder).filePath(name);
    lastFolder = folder;
    lastName = name;
    lastPath = path;
    return path;
}
