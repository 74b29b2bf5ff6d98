#pragma once
// A small tmpfs of its own for one test: a disk that really fills up, and
// a file system that really is read-only. Mounting needs the right to mount
// (root on the test machines); without it ok() is false and why() says so,
// for GTEST_SKIP.
#include <QString>
#include <QTemporaryDir>

class ScopedTmpfs {
public:
    explicit ScopedTmpfs(int kilobytes = 64);
    ~ScopedTmpfs();
    ScopedTmpfs(const ScopedTmpfs&) = delete;
    ScopedTmpfs& operator=(const ScopedTmpfs&) = delete;

    bool ok() const { return m_mounted; }
    const QString& why() const { return m_why; }
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const;

    // Takes every free byte, leaving `leaveBytes` (rounded down to whole
    // pages) free.
    void Fill(qint64 leaveBytes = 0);
    // Remounts it read-only; false (and why()) when that is refused.
    bool MakeReadOnly();

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_why;
};
