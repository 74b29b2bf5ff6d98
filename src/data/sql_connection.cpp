#include "data/sql_connection.h"

#include "core/errors.h"

#include <QAtomicInt>
#include <QSqlError>

SqlConnection::SqlConnection(const QString& driver, const std::function<void(QSqlDatabase&)>& setUp)
{
    static QAtomicInt serial;
    m_name = QStringLiteral("tagora-sql-%1").arg(serial.fetchAndAddRelaxed(1));
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, m_name);
        if (!db.isValid()) {
            const QString name = driver == QLatin1String("QPSQL") ? QStringLiteral("PostgreSQL") : driver.mid(1);
            error = QStringLiteral("The %1 driver of Qt SQL is not installed").arg(name);
        } else {
            setUp(db);
            if (!db.open())
                error = db.lastError().text();
        }
    }
    if (!error.isEmpty()) {
        close();
        throw TagoraError(error);
    }
}

SqlConnection::~SqlConnection()
{
    close();
}

void SqlConnection::close()
{
    if (m_name.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_name.clear();
}
