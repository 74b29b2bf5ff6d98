#include "core/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>

#include <unistd.h>

namespace {

QString ExecutableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

// An installed program finds its shared data at a fixed place relative to
// its bin folder; a build folder has none there. Root may write anywhere,
// so being able to write is not enough to tell a build from /usr/bin.
bool RunsInstalled(const QString& executableFolder)
{
#ifdef TAGORA_DATA_FROM_BIN
    if (QFileInfo::exists(executableFolder + QStringLiteral("/" TAGORA_DATA_FROM_BIN)))
        return true;
#endif
    return ::access(QFile::encodeName(executableFolder).constData(), W_OK) != 0;
}

QString UserConfigFolder()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    const QString folder = QDir::cleanPath(base + QStringLiteral("/tagora"));
    QDir().mkpath(folder);
    return folder;
}

QString FolderWithoutHome()
{
    // Decided once per process: the answer cannot change while it runs,
    // apart from the user's configuration folder, which tests may move.
    static const QString executable = ExecutableFolder();
    static const bool installed = RunsInstalled(executable);
    if (!installed)
        return executable;
    thread_local QString lastConfig, lastFolder;
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME") + QLatin1Char('|') + QDir::homePath();
    if (config != lastConfig || lastFolder.isEmpty()) {
        lastFolder = UserConfigFolder();
        lastConfig = config;
    }
    return lastFolder;
}

}  // namespace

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
    return FolderWithoutHome();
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
