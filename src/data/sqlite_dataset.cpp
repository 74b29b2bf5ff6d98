#include "data/sqlite_dataset.h"

#include "core/errors.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace {

// Rows closer than this ahead are reached by stepping; further ones by a
// fresh statement at an offset.
constexpr int64_t kStepAheadLimit = 256;

QString QuoteIdentifier(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

sqlite3* OpenReadOnly(const QString& path)
{
    if (!QFileInfo(path).isFile())
        throw TagoraError(QStringLiteral("Cannot open file %1").arg(path));
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        throw TagoraError(text + QStringLiteral(": ") + path);
    }
    return db;
}

QStringList UserTables(sqlite3* db)
{
    sqlite3_stmt* stmt = nullptr;
    QStringList names;
    const char* sql = "SELECT name FROM sqlite_master WHERE type IN ('table','view') "
                      "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name";
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        throw TagoraError(QString::fromUtf8(sqlite3_errmsg(db)));
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    const QString error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        throw TagoraError(error);
    return names;
}

}  // namespace

bool IsSqliteFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(16) == QByteArray("SQLite format 3", 16);
}

QStringList SqliteDataset::TableNames(const QString& path)
{
    sqlite3* db = OpenReadOnly(path);
    try {
        QStringList names = UserTables(db);
        sqlite3_close(db);
        return names;
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
}

SqliteDataset::SqliteDataset(const QString& path, const QString& table)
{
    m_db = OpenReadOnly(path);
    try {
        const QStringList tables = UserTables(m_db);
        // The table named like the file (with or without its extension),
        // then the only table.
        const QFileInfo info(path);
        QString chosen;
        for (const QString& wanted : {table, info.completeBaseName(), info.fileName()}) {
            if (wanted.isEmpty() || !chosen.isEmpty())
                continue;
            for (const QString& t : tables)
                if (t.compare(wanted, Qt::CaseInsensitive) == 0) {
                    chosen = t;
                    break;
                }
        }
        if (chosen.isEmpty() && tables.size() == 1)
            chosen = tables.first();
        if (chosen.isEmpty())
            throw TagoraError(QStringLiteral("Table does not exist: %1").arg(table.isEmpty() ? info.completeBaseName() : table));

        const QString from = QStringLiteral(" FROM ") + QuoteIdentifier(chosen);
        sqlite3_stmt* count = nullptr;
        if (sqlite3_prepare_v2(m_db, (QStringLiteral("SELECT COUNT(*)") + from).toUtf8().constData(), -1, &count, nullptr) != SQLITE_OK)
            fail(chosen);
        const int rc = sqlite3_step(count);
        const int64_t rows = rc == SQLITE_ROW ? sqlite3_column_int64(count, 0) : 0;
        sqlite3_finalize(count);
        if (rc != SQLITE_ROW)
            fail(chosen);

        // One statement for the scan and for jumps: the same text keeps the
        // same plan, so the offset always counts rows in scan order.
        const QByteArray select = (QStringLiteral("SELECT *") + from + QStringLiteral(" LIMIT -1 OFFSET ?1")).toUtf8();
        if (sqlite3_prepare_v2(m_db, select.constData(), -1, &m_stmt, nullptr) != SQLITE_OK)
            fail(chosen);
        QStringList fields;
        for (int i = 0, n = sqlite3_column_count(m_stmt); i < n; ++i)
            fields << QString::fromUtf8(sqlite3_column_name(m_stmt, i));
        setTable(chosen, fields, rows);
    } catch (...) {
        sqlite3_finalize(m_stmt);
        sqlite3_close(m_db);
        throw;
    }
}

SqliteDataset::~SqliteDataset()
{
    sqlite3_finalize(m_stmt);
    sqlite3_close(m_db);
}

void SqliteDataset::fail(const QString& what) const
{
    throw TagoraError(QString::fromUtf8(sqlite3_errmsg(m_db)) + QStringLiteral(": ") + what);
}

void SqliteDataset::seekRow(int64_t row)
{
    if (m_stmtRow < 0 || row < m_stmtRow || row - m_stmtRow > kStepAheadLimit) {
        sqlite3_reset(m_stmt);
        sqlite3_bind_int64(m_stmt, 1, row);
        m_stmtRow = row - 1;
    }
    while (m_stmtRow < row) {
        const int rc = sqlite3_step(m_stmt);
        if (rc != SQLITE_ROW) {
            m_stmtRow = -1;
            if (rc == SQLITE_DONE)
                throw TagoraError(QStringLiteral("Record not found: the table changed while it was open"));
            fail(tableName());
        }
        ++m_stmtRow;
    }
}

QVariant SqliteDataset::cell(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column)));
    }
    }
}
