#include "data/counter_ledger.h"

#include "core/errors.h"
#include "data/odbc_source.h"
#include "data/sql_connection.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>
#include <QUrl>
#include <QUrlQuery>
#include <QVariant>
#include <algorithm>
#include <numeric>
#include <vector>

namespace {

constexpr int kConnectSeconds = 10;
// A row made by another station at the same moment makes the insert of the
// same row fail; the transaction then starts again and finds the row.
constexpr int kClashRetries = 3;

const QString kTable = QStringLiteral("tagora_counters");

QString SqlErrorText(const QSqlError& error)
{
    QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("the database gave no reason") : text;
}

// Runs `sql` with `values` bound in order; false with the reason.
bool Exec(QSqlQuery& query, const QString& sql, const QVariantList& values, QString* error)
{
    if (!query.prepare(sql)) {
        *error = SqlErrorText(query.lastError());
        return false;
    }
    for (const QVariant& v : values)
        query.addBindValue(v);
    if (!query.exec()) {
        *error = SqlErrorText(query.lastError());
        return false;
    }
    return true;
}

// Locks are taken in one order by every station, so that two labels'
// transactions never wait for each other in a circle.
std::vector<int> LockOrder(const QStringList& objects)
{
    std::vector<int> order(objects.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return objects[a] < objects[b]; });
    return order;
}

}  // namespace

bool IsPostgresUrl(const QString& text)
{
    return text.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
           || text.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

CounterLedger::CounterLedger(const QString& where) : m_where(where.trimmed()) {}

CounterLedger::~CounterLedger() = default;

QString CounterLedger::Describe() const
{
    if (IsPostgresUrl(m_where)) {
        QUrl url(m_where);
        url.setPassword(QString());
        return url.toString();
    }
    QStringList parts = m_where.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    parts.removeIf([](const QString& part) {
        const QString key = part.section(QLatin1Char('='), 0, 0).trimmed();
        return key.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0
               || key.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0;
    });
    return parts.join(QLatin1Char(';'));
}

bool CounterLedger::Open(QString* error)
{
    return Connect(error) && MakeTable(error);
}

bool CounterLedger::Connect(QString* error)
{
    if (m_connection)
        return true;
    try {
        if (IsPostgresUrl(m_where)) {
            const QUrl url(m_where, QUrl::StrictMode);
            if (!url.isValid() || url.host().isEmpty() || url.path().size() < 2) {
                *error = QStringLiteral("\"%1\" is not a server address of the form "
                                        "postgresql://user:password@host:port/database")
                             .arg(Describe());
                return false;
            }
            m_connection = std::make_unique<SqlConnection>(QStringLiteral("QPSQL"), [&](QSqlDatabase& db) {
                db.setHostName(url.host());
                db.setPort(url.port(5432));
                db.setUserName(url.userName());
                db.setPassword(url.password());
                db.setDatabaseName(url.path().mid(1));
                QStringList options{QStringLiteral("connect_timeout=%1").arg(kConnectSeconds)};
                for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
                    options << key + QLatin1Char('=') + value;
                db.setConnectOptions(options.join(QLatin1Char(';')));
            });
        } else {
            m_connection = std::make_unique<SqlConnection>(QStringLiteral("QODBC"), [&](QSqlDatabase& db) {
                db.setDatabaseName(QtOdbcDatabaseName(m_where));
                db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(kConnectSeconds));
            });
        }
    } catch (const TagoraError& e) {
        *error = e.text();
        return false;
    }
    return true;
}

bool CounterLedger::MakeTable(QString* error)
{
    bool made = false;
    {
        QSqlQuery query(m_connection->database());
        const QString probe = QStringLiteral("SELECT label FROM %1 WHERE 1 = 0").arg(kTable);
        made = query.exec(probe)
               || query.exec(QStringLiteral("CREATE TABLE %1 (label VARCHAR(255) NOT NULL, "
                                            "object VARCHAR(255) NOT NULL, value VARCHAR(255) NOT NULL, "
                                            "station VARCHAR(255), PRIMARY KEY (label, object))")
                                 .arg(kTable));
        if (!made) {
            // Another station may have made it in the meantime.
            const QString why = SqlErrorText(query.lastError());
            made = QSqlQuery(m_connection->database()).exec(probe);
            if (!made)
                *error = QStringLiteral("the table %1 cannot be made: %2").arg(kTable, why);
        }
    }
    if (!made)
        Drop();
    return made;
}

bool CounterLedger::Reserve(const QString& label, const QStringList& objects, const QStringList& initial,
                            const Advance& advance, QStringList* taken, QString* error)
{
    if (!Open(error))
        return false;
    for (int attempt = 0;; ++attempt) {
        bool clash = false;
        if (TryReserve(label, objects, initial, advance, taken, error, &clash))
            return true;
        if (!clash || attempt + 1 >= kClashRetries) {
            // The connection may be what failed; the next job connects anew.
            Drop();
            return false;
        }
    }
}

bool CounterLedger::TryReserve(const QString& label, const QStringList& objects, const QStringList& initial,
                               const Advance& advance, QStringList* taken, QString* error, bool* clash)
{
    QSqlDatabase db = m_connection->database();
    if (!db.transaction()) {
        *error = SqlErrorText(db.lastError());
        return false;
    }
    auto fail = [&](const QString& why) {
        *error = why;
        db.rollback();
        return false;
    };
    const QString station = QSysInfo::machineHostName();
    const std::vector<int> order = LockOrder(objects);
    QStringList now(objects.size());
    QString why;
    for (int i : order) {
        QSqlQuery query(db);
        // Locks the row until the commit, on every server that has rows.
        if (!Exec(query, QStringLiteral("UPDATE %1 SET value = value WHERE label = ? AND object = ?").arg(kTable),
                  {label, objects[i]}, &why))
            return fail(why);
        if (query.numRowsAffected() == 0) {
            if (!Exec(query, QStringLiteral("INSERT INTO %1 (label, object, value, station) VALUES (?, ?, ?, ?)")
                                 .arg(kTable),
                      {label, objects[i], initial.value(i), station}, &why)) {
                *clash = true;
                return fail(why);
            }
        }
        if (!Exec(query, QStringLiteral("SELECT value FROM %1 WHERE label = ? AND object = ?").arg(kTable),
                  {label, objects[i]}, &why))
            return fail(why);
        if (!query.next())
            return fail(QStringLiteral("the row of %1 in %2 vanished").arg(objects[i], label));
        now[i] = query.value(0).toString();
    }
    QStringList after;
    try {
        after = advance(now);
    } catch (const TagoraError& e) {
        return fail(e.text());
    }
    if (after.size() != objects.size())
        return fail(QStringLiteral("no value to store for every counter"));
    for (int i : order) {
        QSqlQuery query(db);
        if (!Exec(query,
                  QStringLiteral("UPDATE %1 SET value = ?, station = ? WHERE label = ? AND object = ?").arg(kTable),
                  {after[i], station, label, objects[i]}, &why))
            return fail(why);
    }
    if (!db.commit())
        return fail(SqlErrorText(db.lastError()));
    *taken = now;
    return true;
}

bool CounterLedger::GiveBack(const QString& label, const QStringList& objects, const QStringList& reserved,
                             const QStringList& actual, QString* error)
{
    if (!Open(error))
        return false;
    bool done = false;
    {
        QSqlDatabase db = m_connection->database();
        done = db.transaction();
        const QString station = QSysInfo::machineHostName();
        for (int i : LockOrder(objects)) {
            if (!done || reserved.value(i) == actual.value(i))
                continue;
            QSqlQuery query(db);
            done = Exec(query,
                        QStringLiteral("UPDATE %1 SET value = ?, station = ? "
                                       "WHERE label = ? AND object = ? AND value = ?")
                            .arg(kTable),
                        {actual.value(i), station, label, objects[i], reserved.value(i)}, error);
        }
        if (done)
            done = db.commit();
        if (!done) {
            if (error->isEmpty())
                *error = SqlErrorText(db.lastError());
            db.rollback();
        }
    }
    if (!done)
        Drop();
    return done;
}

void CounterLedger::Drop()
{
    m_connection.reset();
}
