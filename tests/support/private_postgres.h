#pragma once
// A PostgreSQL server of the test's own: a cluster made by initdb in a
// temporary folder under the working folder (the build folder under ctest),
// listening on a free loopback port and a socket in that folder, started and
// stopped with pg_ctl. PostgreSQL refuses to run as root, so under root the
// server runs as the unprivileged user "nobody", and its folder is handed to
// that user.
//
// The cluster has one superuser, `user()`, whose password `password()` is
// asked over TCP; local connections through the socket are trusted.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class PrivatePostgres {
public:
    PrivatePostgres();
    ~PrivatePostgres();
    PrivatePostgres(const PrivatePostgres&) = delete;
    PrivatePostgres& operator=(const PrivatePostgres&) = delete;

    // False, with the reason in why(), when no server could be started.
    bool ok() const { return m_ok; }
    QString why() const { return m_why; }

    int port() const { return m_port; }
    QString socketFolder() const;
    static QString user() { return QStringLiteral("tagora"); }
    static QString password() { return QStringLiteral("s3cret:/@x"); }
    // "postgresql://user:password@127.0.0.1:port/db", the password escaped.
    QString url(const QString& database = QStringLiteral("postgres")) const;

    // Stops the server (fast shutdown: open connections are cut) and starts
    // it again on the same port.
    bool stop();
    bool start();

    // Runs SQL through psql over the socket; false, with psql's output in
    // `output`, when it failed. `output` receives the rows unaligned, one
    // per line, fields separated by '|'.
    bool psql(const QString& sql, const QString& database = QStringLiteral("postgres"),
              QString* output = nullptr) const;

private:
    bool Run(const QString& program, const QStringList& args, QString* output, int timeoutMs = 60000) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_bin;
    QString m_data;
    int m_port = 0;
    bool m_asNobody = false;
    bool m_ok = false;
    QString m_why;
};

// One server for the whole test program, started when first asked for and
// stopped when the program ends; tests that stop it start it again.
PrivatePostgres& TestPostgres();
