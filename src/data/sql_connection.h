#pragma once
// One Qt SQL connection for the length of one call, one open table or one
// counter store; closed and removed on every way out (removeDatabase wants
// no handle alive, hence the scopes in its code).
#include <QSqlDatabase>
#include <QString>
#include <functional>

class SqlConnection {
public:
    // Opens a connection through the Qt SQL driver `driver` ("QODBC",
    // "QPSQL"), set up by `setUp` before it opens. Throws TagoraError with
    // the driver's reason when the driver is missing or the open fails.
    SqlConnection(const QString& driver, const std::function<void(QSqlDatabase&)>& setUp);
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    QSqlDatabase database() const { return QSqlDatabase::database(m_name, false); }

private:
    void close();

    QString m_name;
};
