#pragma once
// Two linked pseudo-terminals made by socat: what is written to `a` comes
// out of `b`. A serial device for tests that need one.
#include <QFileInfo>
#include <QProcess>
#include <QThread>

class PtyPair {
public:
    explicit PtyPair(const QString& dir) : m_a(dir + "/a"), m_b(dir + "/b")
    {
        m_socat.start(QStringLiteral("socat"), {QStringLiteral("pty,rawer,link=") + m_a, QStringLiteral("pty,rawer,link=") + m_b});
        for (int i = 0; i < 500 && !(QFileInfo::exists(m_a) && QFileInfo::exists(m_b)); ++i)
            QThread::msleep(10);
    }
    ~PtyPair() { Stop(); }
    // Ends socat: both terminals go away.
    void Stop()
    {
        m_socat.terminate();
        m_socat.waitForFinished(3000);
    }
    bool ok() const { return QFileInfo::exists(m_a) && QFileInfo::exists(m_b); }
    const QString& a() const { return m_a; }
    const QString& b() const { return m_b; }

private:
    QString m_a, m_b;
    QProcess m_socat;
};
