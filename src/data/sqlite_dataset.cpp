#include "data/sqlite_dataset.h"

#include "core/errors.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace {

// Rows read at a time.
constexpr int kBlockRows = 256;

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
        sqlite3_stmt* probe = nullptr;
        if (sqlite3_prepare_v2(m_db, (QStringLiteral("SELECT *") + from + QStringLiteral(" LIMIT 0")).toUtf8().constData(), -1,
                               &probe, nullptr)
            != SQLITE_OK)
            fail(chosen);
        QStringList fields;
        bool ownRowidColumn = false;
        for (int i = 0, n = sqlite3_column_count(probe); i < n; ++i) {
            fields << QString::fromUtf8(sqlite3_column_name(probe, i));
            for (const char* alias : {"rowid", "_rowid_", "oid"})
                ownRowidColumn = ownRowidColumn || fields.last().compare(QLatin1String(alias), Qt::CaseInsensitive) == 0;
        }
        sqlite3_finalize(probe);
        m_width = int(fields.size());
        // Views have no row ids of their own (older engines give null ones).
        bool view = false;
        sqlite3_stmt* kind = nullptr;
        if (sqlite3_prepare_v2(m_db, "SELECT type FROM sqlite_master WHERE name = ?1", -1, &kind, nullptr) == SQLITE_OK) {
            const QByteArray name = chosen.toUtf8();
            sqlite3_bind_text(kind, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            view = sqlite3_step(kind) == SQLITE_ROW
                   && qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(kind, 0)), "view") == 0;
        }
        sqlite3_finalize(kind);

        sqlite3_stmt* count = nullptr;
        if (sqlite3_prepare_v2(m_db, (QStringLiteral("SELECT COUNT(*)") + from).toUtf8().constData(), -1, &count, nullptr) != SQLITE_OK)
            fail(chosen);
        const int rc = sqlite3_step(count);
        const int64_t rows = rc == SQLITE_ROW ? sqlite3_column_int64(count, 0) : 0;
        sqlite3_finalize(count);
        if (rc != SQLITE_ROW)
            fail(chosen);

        // Tables with row ids are read in row-id order and continue after
        // the last id read; views and tables without row ids by offset.
        const QString limit = QStringLiteral(" LIMIT %1").arg(kBlockRows);
        const QByteArray after = (QStringLiteral("SELECT rowid, *") + from + QStringLiteral(" WHERE rowid > ?1 ORDER BY rowid") + limit).toUtf8();
        if (ownRowidColumn || view || sqlite3_prepare_v2(m_db, after.constData(), -1, &m_after, nullptr) != SQLITE_OK) {
            sqlite3_finalize(m_after);
            m_after = nullptr;
        }
        const QString offset = m_after ? QStringLiteral("SELECT rowid, *") + from + QStringLiteral(" ORDER BY rowid")
                                       : QStringLiteral("SELECT 0, *") + from;
        if (sqlite3_prepare_v2(m_db, (offset + limit + QStringLiteral(" OFFSET ?1")).toUtf8().constData(), -1, &m_offset, nullptr)
            != SQLITE_OK)
            fail(chosen);
        setTable(chosen, fields, rows);
    } catch (...) {
        sqlite3_finalize(m_after);
        sqlite3_finalize(m_offset);
        sqlite3_close(m_db);
        throw;
    }
}

SqliteDataset::~SqliteDataset()
{
    sqlite3_finalize(m_after);
    sqlite3_finalize(m_offset);
    sqlite3_close(m_db);
}

void SqliteDataset::fail(const QString& what) const
{
    throw TagoraError(QString::fromUtf8(sqlite3_errmsg(m_db)) + QStringLiteral(": ") + what);
}

void SqliteDataset::readBlock(int64_t row)
{
    sqlite3_stmt* stmt = nullptr;
    if (m_after && m_blockFirst >= 0 && row == m_blockFirst + m_blockRows) {
        stmt = m_after;
        sqlite3_bind_int64(stmt, 1, m_blockLastRowid);
    } else {
        stmt = m_offset;
        sqlite3_bind_int64(stmt, 1, row);
    }
    m_block.clear();
    m_blockFirst = -1;
    m_blockRows = 0;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        m_blockLastRowid = sqlite3_column_int64(stmt, 0);
        for (int c = 1; c <= m_width; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_NULL:
                m_block.emplace_back();
                break;
            case SQLITE_INTEGER:
                m_block.emplace_back(qlonglong(sqlite3_column_int64(stmt, c)));
                break;
            case SQLITE_FLOAT:
                m_block.emplace_back(sqlite3_column_double(stmt, c));
                break;
            default: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                m_block.emplace_back(QString::fromUtf8(text, sqlite3_column_bytes(stmt, c)));
            }
            }
        }
        ++m_blockRows;
    }
    // Reset at once: a statement left standing on a row keeps the file
    // locked against writers.
    const QString error = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE)
        throw TagoraError(error + QStringLiteral(": ") + tableName());
    if (m_blockRows == 0)
        throw TagoraError(QStringLiteral("Record not found: the table changed while it was open"));
    m_blockFirst = row;
}

void SqliteDataset::seekRow(int64_t row)
{
    if (m_blockFirst < 0 || row < m_blockFirst || row >= m_blockFirst + m_blockRows)
        readBlock(row);
    m_current = row;
}

QVariant SqliteDataset::cell(int column) const
{
    const size_t at = size_t(m_current - m_blockFirst) * size_t(m_width) + size_t(column);
    return at < m_block.size() ? m_block[at] : QVariant();
}
