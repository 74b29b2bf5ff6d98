#pragma once
// A CUPS scheduler of the test's own: configuration, spool and socket in a
// temporary folder, started in the foreground as a child of the test and
// stopped with it. Needs root (cupsd drops to its own user for backends).
// On request it also listens on a free TCP port of 127.0.0.1 (tcpPort()),
// as a print server other machines send to.
#include "loopback_listener.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <cups/cups.h>
#include <sys/stat.h>
#include <unistd.h>

class PrivateCupsd {
public:
    explicit PrivateCupsd(bool onLoopbackTcp = false)
    {
        if (::geteuid() != 0) {
            m_why = "the scheduler needs root";
            return;
        }
        const QString cupsd = QStandardPaths::findExecutable("cupsd", {"/usr/sbin", "/usr/local/sbin"});
        if (cupsd.isEmpty() || QStandardPaths::findExecutable("lpadmin", {"/usr/sbin", "/usr/bin"}).isEmpty()) {
            m_why = "cupsd or lpadmin is not installed";
            return;
        }
        const QString d = m_dir.path();
        QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                     | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                     | QFileDevice::ExeOther);
        // ssl: where it makes its own certificate for encrypted clients.
        for (const char* sub : {"spool", "cache", "state", "tmp", "log", "ssl"})
            QDir(d).mkpath(sub);
        ::chmod(QFile::encodeName(d + "/tmp").constData(), 01777);
        m_socket = d + "/cups.sock";
        Write(d + "/cups-files.conf", "ServerRoot " + d + "\nRequestRoot " + d + "/spool\nStateDir " + d
                                          + "/state\nCacheDir " + d + "/cache\nTempDir " + d + "/tmp\n"
                                          + "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                                          + "AccessLog " + d + "/log/access_log\nErrorLog " + d + "/log/error_log\n"
                                          + "PageLog " + d + "/log/page_log\nSandboxing Relaxed\n");
        // A free port may be taken by someone else before the scheduler
        // binds it; then it tries another.
        for (int attempt = 0; attempt < 5; ++attempt) {
            m_tcpPort = onLoopbackTcp ? RefusingPort() : 0;
            if (!start(cupsd))
                return;
            if (!onLoopbackTcp || !log().contains("Unable to open listen socket")) {
                cupsSetServer(QFile::encodeName(m_socket).constData());
                m_ok = true;
                return;
            }
            stop();
            QFile::remove(m_socket);
            QFile::remove(d + "/log/error_log");
        }
        m_why = "cupsd found no free loopback TCP port";
    }
    ~PrivateCupsd()
    {
        cupsSetServer(nullptr);
        stop();
    }
    // Stops the scheduler as a server that goes down would.
    void stop()
    {
        if (m_cupsd.state() != QProcess::NotRunning) {
            m_cupsd.terminate();
            if (!m_cupsd.waitForFinished(5000))
                m_cupsd.kill();
            m_cupsd.waitForFinished(2000);
        }
    }
    bool ok() const { return m_ok; }
    QString why() const { return m_why; }
    QString socket() const { return m_socket; }
    int tcpPort() const { return m_tcpPort; }

    // A raw queue (no driver: jobs go to the device as they are).
    bool addRawQueue(const QString& name, const QString& deviceUri)
    {
        return admin("lpadmin", {"-p", name, "-v", deviceUri, "-E"});
    }

    // Runs one of the administration commands (lpadmin, cupsreject, ...)
    // against this scheduler; true when it succeeded.
    bool admin(const QString& program, const QStringList& arguments)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CUPS_SERVER", m_socket);
        p.setProcessEnvironment(env);
        p.start(program, arguments);
        return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

private:
    bool start(const QString& cupsd)
    {
        const QString d = m_dir.path();
        // The TCP port comes first: when the socket file is there, its
        // binding has been tried (and a failure logged).
        const QString tcp = m_tcpPort > 0 ? QStringLiteral("Listen 127.0.0.1:%1\n").arg(m_tcpPort) : QString();
        Write(d + "/cupsd.conf", tcp + "Listen " + m_socket + "\n"
                                 + "LogLevel warn\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                                 "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                 "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
        m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
        m_cupsd.start(cupsd, {"-f", "-c", d + "/cupsd.conf", "-s", d + "/cups-files.conf"});
        if (!m_cupsd.waitForStarted(5000)) {
            m_why = "cupsd did not start";
            return false;
        }
        for (int i = 0; i < 500 && !QFileInfo::exists(m_socket) && m_cupsd.state() == QProcess::Running; ++i)
            QThread::msleep(10);
        if (!QFileInfo::exists(m_socket)) {
            m_why = "cupsd did not open its socket: " + QString::fromLocal8Bit(m_cupsd.readAll());
            return false;
        }
        return true;
    }

    QByteArray log() const
    {
        QFile f(m_dir.path() + "/log/error_log");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static void Write(const QString& path, const QString& text)
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(text.toUtf8());
    }

    QTemporaryDir m_dir;
    QString m_socket;
    int m_tcpPort = 0;
    QProcess m_cupsd;
    bool m_ok = false;
    QString m_why;
};
