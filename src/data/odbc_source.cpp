#include "data/odbc_source.h"

#include "core/errors.h"
#include "data/memory_dataset.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// One Qt SQL connection for the length of one call; closed and removed on
// every way out (removeDatabase wants no handle alive, hence the scope).
class OdbcConnection {
public:
    explicit OdbcConnection(const QString& connectionString)
    {
        static QAtomicInt serial;
        m_name = QStringLiteral("tagora-odbc-%1").arg(serial.fetchAndAddRelaxed(1));
        QString error;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_name);
            if (!db.isValid())
                error = QStringLiteral("The ODBC driver of Qt SQL is not installed");
            else {
                db.setDatabaseName(connectionString);
                if (!db.open())
                    error = db.lastError().text();
            }
        }
        if (!error.isEmpty())
            fail(error);
    }
    ~OdbcConnection() { close(); }
    OdbcConnection(const OdbcConnection&) = delete;
    OdbcConnection& operator=(const OdbcConnection&) = delete;

    QSqlDatabase database() const { return QSqlDatabase::database(m_name, false); }

private:
    [[noreturn]] void fail(const QString& text)
    {
        close();
        throw TagoraError(text);
    }
    void close()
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

    QString m_name;
};

QString ResolveTable(const QStringList& tables, const QString& wanted)
{
    for (const QString& t : tables)
        if (t.compare(wanted, Qt::CaseInsensitive) == 0)
            return t;
    return QString();
}

}  // namespace

QStringList OdbcTableNames(const QString& connectionString)
{
    OdbcConnection connection(connectionString);
    QStringList names = connection.database().tables(QSql::Tables);
    names.sort(Qt::CaseInsensitive);
    return names;
}

std::unique_ptr<Dataset> OpenOdbcTable(const QString& connectionString, const QString& table)
{
    OdbcConnection connection(connectionString);
    QStringList fields;
    std::vector<QVariant> cells;
    QString name;
    {
        QSqlDatabase db = connection.database();
        name = ResolveTable(db.tables(QSql::Tables) + db.tables(QSql::Views), table);
        if (name.isEmpty())
            name = table;  // let the server say what is wrong with it
        QSqlQuery query(db);
        query.setForwardOnly(true);
        const QString sql = QStringLiteral("SELECT * FROM ") + db.driver()->escapeIdentifier(name, QSqlDriver::TableName);
        if (!query.exec(sql))
            throw TagoraError(query.lastError().text());
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i)
            fields << record.fieldName(i);
        while (query.next())
            for (int i = 0; i < record.count(); ++i)
                cells.push_back(query.value(i));
        if (query.lastError().isValid())
            throw TagoraError(query.lastError().text());
    }
    return std::make_unique<MemoryDataset>(name, fields, std::move(cells));
}
