#pragma once
// Saved counters shared by several stations. Their values live in one table
// of a database server, a row per label and counter; a station takes the
// values for the labels it is about to print in one transaction that locks
// the rows, reads them, stores the values after the job and commits. Any
// number of stations then print every value once and skip none.
//
// The table (made on first use when missing):
//   tagora_counters(label VARCHAR(255), object VARCHAR(255),
//                   value VARCHAR(255), station VARCHAR(255),
//                   PRIMARY KEY (label, object))
// `label` is the label's file name without its folder, `object` the
// counter's name, `value` the next value to print, `station` the host name
// of the station that last moved it.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class SqlConnection;

class CounterLedger {
public:
    // `where`: "postgresql://user:password@host:port/database" (Qt's
    // PostgreSQL driver), or an ODBC connection string.
    explicit CounterLedger(const QString& where);
    ~CounterLedger();
    CounterLedger(const CounterLedger&) = delete;
    CounterLedger& operator=(const CounterLedger&) = delete;

    // Connects and makes the table when it is missing. False, with the
    // reason, when the server cannot be reached or the table not made.
    bool Open(QString* error);

    // Given the values to print now, the values after the job.
    using Advance = std::function<QStringList(const QStringList& now)>;

    // Takes the values of `objects` of `label` for one job: `taken`
    // receives the values to print (a row missing so far starts at
    // `initial`), and the ledger keeps `advance(taken)`. All or nothing: on
    // failure false, with the reason, and the ledger is as it was.
    bool Reserve(const QString& label, const QStringList& objects, const QStringList& initial,
                 const Advance& advance, QStringList* taken, QString* error);

    // Hands values back after a print that stopped short: each row still
    // holding `reserved` (nobody has taken values since) goes back to
    // `actual`; rows another station has moved on are left alone. False,
    // with the reason, when the server could not be asked.
    bool GiveBack(const QString& label, const QStringList& objects, const QStringList& reserved,
                  const QStringList& actual, QString* error);

    // The connection described for messages, without its password.
    QString Describe() const;

private:
    bool Connect(QString* error);
    bool MakeTable(QString* error);
    bool TryReserve(const QString& label, const QStringList& objects, const QStringList& initial,
                    const Advance& advance, QStringList* taken, QString* error, bool* clash);
    void Drop();

    QString m_where;
    std::unique_ptr<SqlConnection> m_connection;
};

// True when `text` names a PostgreSQL server by URL.
bool IsPostgresUrl(const QString& text);
