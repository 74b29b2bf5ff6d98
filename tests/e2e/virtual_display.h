#pragma once
// A virtual X server and the command-line helpers that drive the program
// on it. Tests skip where Xvfb, xdotool or ImageMagick's import is missing.
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

inline QString E2eTool(const char* name)
{
    return QStandardPaths::findExecutable(QLatin1String(name));
}

inline bool E2eToolsInstalled()
{
    return !E2eTool("Xvfb").isEmpty() && !E2eTool("xdotool").isEmpty() && !E2eTool("import").isEmpty();
}

// Runs a helper to its end; its standard output.
inline QByteArray RunE2eHelper(const QString& program, const QStringList& args, const QProcessEnvironment& env,
                               int timeoutMs = 20000)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(timeoutMs);
    return p.readAllStandardOutput();
}

class E2eDisplay {
public:
    bool Start()
    {
        for (int n = 110; n < 130; ++n) {
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) ||
                QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            m_name = QStringLiteral(":%1").arg(n);
            // 96 dpi, as the offscreen layout of the same window has.
            m_server.start(E2eTool("Xvfb"), {m_name, QStringLiteral("-screen"), QStringLiteral("0"),
                                             QStringLiteral("1280x1024x24"), QStringLiteral("-dpi"),
                                             QStringLiteral("96"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            for (int i = 0; i < 50; ++i) {
                if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                    return true;
                QThread::msleep(100);
            }
            m_server.kill();
            m_server.waitForFinished();
        }
        return false;
    }
    ~E2eDisplay()
    {
        m_server.terminate();
        m_server.waitForFinished(5000);
    }
    const QString& Name() const { return m_name; }

private:
    QProcess m_server;
    QString m_name;
};
