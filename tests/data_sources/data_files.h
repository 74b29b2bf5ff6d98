#pragma once
// Real data files made by the tests: SQLite databases, dBASE tables,
// delimited text and workbooks.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

using Rows = std::vector<std::vector<QVariant>>;

// Runs the statements against a new or existing SQLite file; fails the
// test on an engine error.
void ExecSqlite(const QString& path, const QStringList& statements);
// One table `table` with the given columns (declared types) and rows.
void MakeSqliteTable(const QString& path, const QString& table, const QStringList& columns, const Rows& rows);

struct DbfField {
    const char* name;
    char type;  // 'C', 'N', 'D', 'L'
    int width;
    int decimals;
};
// A dBASE table made with shapelib; texts are written in `codePage`
// ("LDID/200" Windows-1250, "LDID/100" IBM852, or empty for no mark).
// A row of null values writes null attributes.
void MakeDbf(const QString& path, const std::vector<DbfField>& fields, const Rows& rows,
             const QString& codePage = QStringLiteral("LDID/200"), const std::vector<int>& deleted = {});

void WriteFile(const QString& path, const QByteArray& bytes);

// Runs python3 with xlwt to write a workbook: `script` gets `wb`
// (an xlwt.Workbook) and must add the sheets; it is saved to `path`.
void MakeXls(const QString& path, const QString& script);

// The SQLite ODBC driver registered in a private ODBCSYSINI folder under
// the name "TagoraSQLite"; empty when the driver library is missing.
QString RegisterSqliteOdbcDriver(const QString& folder);

// The SQLite and PostgreSQL (Unicode) ODBC drivers' libraries; empty when
// missing.
QString SqliteOdbcLibrary();
QString PostgresOdbcLibrary();
// That driver registered in a private ODBCSYSINI folder under its Debian
// name "PostgreSQL Unicode", with `dataSources` as the odbc.ini beside it;
// false when the library is missing. The driver manager reads where its
// settings are once per process: for the programs a test starts.
bool RegisterPostgresOdbcDriver(const QString& folder, const QByteArray& dataSources = QByteArray());
