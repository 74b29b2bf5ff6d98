#include "support/private_postgres.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QUrl>
#include <QVersionNumber>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The newest server installed: Debian keeps each major version's programs
// in a folder of its own.
QString ServerBinFolder()
{
    QString best;
    QVersionNumber bestVersion;
    const QDir root(QStringLiteral("/usr/lib/postgresql"));
    for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QVersionNumber version = QVersionNumber::fromString(name);
        const QString bin = root.filePath(name + QStringLiteral("/bin"));
        if (QFile::exists(bin + QStringLiteral("/pg_ctl")) && version > bestVersion) {
            best = bin;
            bestVersion = version;
        }
    }
    if (best.isEmpty()) {
        const QString initdb = QStandardPaths::findExecutable(QStringLiteral("initdb"));
        if (!initdb.isEmpty())
            best = QFileInfo(initdb).absolutePath();
    }
    return best;
}

int FreeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

}  // namespace

PrivatePostgres::PrivatePostgres()
{
    m_bin = ServerBinFolder();
    if (m_bin.isEmpty()) {
        m_why = QStringLiteral("PostgreSQL (initdb, pg_ctl) is not installed");
        return;
    }
    m_asNobody = ::geteuid() == 0;
    const passwd* nobody = m_asNobody ? ::getpwnam("nobody") : nullptr;
    if (m_asNobody && !nobody) {
        m_why = QStringLiteral("running as root and there is no user \"nobody\" to run the server as");
        return;
    }
    // Under the working folder when the server's user can reach it and the
    // socket's path stays within the kernel's limit; else the temporary one.
    for (const QString& parent : {QDir::currentPath(), QDir::tempPath()}) {
        m_dir = std::make_unique<QTemporaryDir>(parent + QStringLiteral("/pg-XXXXXX"));
        if (!m_dir->isValid() || m_dir->path().size() > 80)
            continue;
        if (m_asNobody) {
            if (::chown(QFile::encodeName(m_dir->path()).constData(), nobody->pw_uid, nobody->pw_gid) != 0)
                continue;
            if (!Run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("test -w \"$0\""), m_dir->path()},
                     nullptr))
                continue;
        }
        break;
    }
    if (!m_dir || !m_dir->isValid()) {
        m_why = QStringLiteral("no folder the server's user may write");
        return;
    }
    m_data = m_dir->path() + QStringLiteral("/data");
    const QString passwordFile = m_dir->path() + QStringLiteral("/password");
    {
        QFile f(passwordFile);
        if (!f.open(QIODevice::WriteOnly) || f.write(password().toUtf8() + '\n') < 0) {
            m_why = QStringLiteral("cannot write %1").arg(passwordFile);
            return;
        }
    }
    if (m_asNobody
        && ::chown(QFile::encodeName(passwordFile).constData(), nobody->pw_uid, nobody->pw_gid) != 0) {
        m_why = QStringLiteral("cannot hand %1 to nobody").arg(passwordFile);
        return;
    }
    QString output;
    if (!Run(m_bin + QStringLiteral("/initdb"),
             {QStringLiteral("-D"), m_data, QStringLiteral("-U"), user(), QStringLiteral("--pwfile=") + passwordFile,
              QStringLiteral("--auth-local=trust"), QStringLiteral("--auth-host=scram-sha-256"),
              QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C"), QStringLiteral("-N")},
             &output)) {
        m_why = QStringLiteral("initdb failed: ") + output;
        return;
    }
    m_port = FreeLoopbackPort();
    if (m_port == 0) {
        m_why = QStringLiteral("no free loopback port");
        return;
    }
    m_ok = start();
}

PrivatePostgres::~PrivatePostgres()
{
    if (m_port != 0 && !m_data.isEmpty())
        stop();
}

QString PrivatePostgres::socketFolder() const
{
    return m_dir ? m_dir->path() : QString();
}

QString PrivatePostgres::url(const QString& database) const
{
    return QStringLiteral("postgresql://%1:%2@127.0.0.1:%3/%4")
        .arg(user(), QString::fromLatin1(QUrl::toPercentEncoding(password())), QString::number(m_port), database);
}

bool PrivatePostgres::start()
{
    const QString options = QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off "
                                           "-c max_connections=60 -c shared_buffers=16MB")
                                .arg(m_port)
                                .arg(m_dir->path());
    QString output;
    if (!Run(m_bin + QStringLiteral("/pg_ctl"),
             {QStringLiteral("-D"), m_data, QStringLiteral("-l"), m_dir->path() + QStringLiteral("/server.log"),
              QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("-o"), options,
              QStringLiteral("start")},
             &output)) {
        QFile log(m_dir->path() + QStringLiteral("/server.log"));
        log.open(QIODevice::ReadOnly);
        m_why = QStringLiteral("the server did not start: ") + output + QString::fromLocal8Bit(log.readAll());
        return false;
    }
    return true;
}

bool PrivatePostgres::stop()
{
    return Run(m_bin + QStringLiteral("/pg_ctl"),
               {QStringLiteral("-D"), m_data, QStringLiteral("-w"), QStringLiteral("-m"), QStringLiteral("fast"),
                QStringLiteral("stop")},
               nullptr);
}

bool PrivatePostgres::psql(const QString& sql, const QString& database, QString* output) const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"PGHOST", "PGPORT", "PGUSER", "PGDATABASE", "PGPASSWORD", "PGSERVICE"})
        env.remove(QString::fromLatin1(name));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(m_bin + QStringLiteral("/psql"),
            {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"),
             QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), m_dir->path(),
             QStringLiteral("-p"), QString::number(m_port), QStringLiteral("-U"), user(), QStringLiteral("-d"),
             database, QStringLiteral("-c"), sql});
    const bool finished = p.waitForFinished(300000);
    if (output)
        *output = QString::fromUtf8(p.readAll()).trimmed();
    return finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool PrivatePostgres::Run(const QString& program, const QStringList& args, QString* output, int timeoutMs) const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The server's programs run in its own folder: as "nobody" the caller's
    // working folder may be out of reach.
    if (m_dir)
        p.setWorkingDirectory(m_dir->path());
    if (m_asNobody)
        p.start(QStringLiteral("setpriv"), QStringList{QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                                       QStringLiteral("--clear-groups"), QStringLiteral("--"), program}
                                               + args);
    else
        p.start(program, args);
    const bool finished = p.waitForFinished(timeoutMs);
    if (output)
        *output = QString::fromLocal8Bit(p.readAll()).trimmed();
    return finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

PrivatePostgres& TestPostgres()
{
    static PrivatePostgres server;
    return server;
}
