#include "data/odbc_source.h"

#include "core/errors.h"
#include "data/forward_dataset.h"
#include "data/odbc_rows.h"
#include "data/odbc_streaming.h"
#include "data/sql_connection.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>

QString QtOdbcDatabaseName(const QString& connectionString)
{
    if (connectionString.contains(QLatin1String("DRIVER="), Qt::CaseInsensitive) ||
        connectionString.contains(QLatin1String("SERVER="), Qt::CaseInsensitive))
        return connectionString;
    QStringList rest;
    QString dsn;
    bool found = false;
    for (const QString& part : connectionString.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString key = part.section(QLatin1Char('='), 0, 0).trimmed();
        if (!found && key.compare(QLatin1String("DSN"), Qt::CaseInsensitive) == 0) {
            dsn = part.section(QLatin1Char('='), 1).trimmed();
            found = true;
        } else {
            rest << part;
        }
    }
    if (!found)
        return connectionString;
    rest.prepend(dsn);
    return rest.join(QLatin1Char(';'));
}

namespace {

class OdbcConnection : public SqlConnection {
public:
    explicit OdbcConnection(const QString& connectionString)
        : SqlConnection(QStringLiteral("QODBC"),
                        [&](QSqlDatabase& db) {
                            db.setDatabaseName(QtOdbcDatabaseName(WithCursorReads(connectionString)));
                        })
    {
    }
};

QString ResolveTable(const QStringList& tables, const QString& wanted)
{
    for (const QString& t : tables)
        if (t.compare(wanted, Qt::CaseInsensitive) == 0)
            return t;
    return QString();
}

// Moves back read the table again and count on its rows coming in the same
// order. PostgreSQL starts a scan of a large table where a scan of another
// reader is, or where the last one stopped (a print of a range, a move
// back): record 1 would then be a row from the middle. Left off, scans
// start at the table's first row.
void KeepScansFromTheStart(QSqlDatabase& db)
{
    if (db.driver()->dbmsType() != QSqlDriver::PostgreSQL)
        return;
    QSqlQuery set(db);
    set.exec(QStringLiteral("SET synchronize_seqscans = off"));
}

}  // namespace

QStringList OdbcTableNames(const QString& connectionString)
{
    OdbcConnection connection(connectionString);
    QStringList names = connection.database().tables(QSql::Tables);
    names.sort(Qt::CaseInsensitive);
    return names;
}

namespace {

// The table read as it is printed, through a forward-only result on a
// connection held open while the table is.
class OdbcTable : public ForwardDataset {
public:
    OdbcTable(const QString& connectionString, const QString& table) : m_connection(connectionString)
    {
        QSqlDatabase db = m_connection.database();
        KeepScansFromTheStart(db);
        QString name = ResolveTable(db.tables(QSql::Tables) + db.tables(QSql::Views), table);
        if (name.isEmpty())
            name = table;  // let the server say what is wrong with it
        const QString from = QStringLiteral(" FROM ") + db.driver()->escapeIdentifier(name, QSqlDriver::TableName);
        m_select = QStringLiteral("SELECT *") + from;

        QSqlQuery count(db);
        count.setForwardOnly(true);
        if (!count.exec(QStringLiteral("SELECT COUNT(*)") + from) || !count.next())
            throw TagoraError(count.lastError().text());
        const int64_t rows = count.value(0).toLongLong();
        count.finish();

        m_query.emplace(db);
        m_query->setForwardOnly(true);
        restart();
        engineAtStart();
        m_rows = OdbcRowReader::For(*m_query);
        const QSqlRecord record = m_query->record();
        QStringList fields;
        for (int i = 0; i < record.count(); ++i)
            fields << record.fieldName(i);
        m_width = record.count();
        setTable(name, fields, rows);
    }

protected:
    void restart() override
    {
        if (!m_query->exec(m_select))
            throw TagoraError(m_query->lastError().text());
        if (m_rows && !m_rows->Attach(*m_query))
            m_rows.reset();
    }
    bool skipRow() override { return step(); }
    bool fetchRow(QVariant* cells) override
    {
        if (!step())
            return false;
        if (m_rows) {
            m_rows->Read(cells);
            return true;
        }
        for (int i = 0; i < m_width; ++i)
            cells[i] = m_query->value(i);
        return true;
    }

private:
    bool step()
    {
        if (m_query->next())
            return true;
        if (m_query->lastError().isValid())
            throw TagoraError(m_query->lastError().text());
        return false;
    }

    OdbcConnection m_connection;
    std::optional<QSqlQuery> m_query;  // after the connection: goes before it
    std::unique_ptr<OdbcRowReader> m_rows;  // null: Qt reads the values
    QString m_select;
    int m_width = 0;
};

}  // namespace

std::unique_ptr<Dataset> OpenOdbcTable(const QString& connectionString, const QString& table)
{
    return std::make_unique<OdbcTable>(connectionString, table);
}
