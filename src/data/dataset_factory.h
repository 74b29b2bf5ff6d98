#pragma once
// Which backend serves a data file or a connection string, and opening it.
// Files are told apart by their upper-cased extension; a connection string
// filled in from one of the settings-file templates is read back to its
// file and options; any other connection string goes to ODBC.
#include "data/dataset.h"

#include <memory>

enum class DataSourceKind {
    None,
    Embedded,  // ".DAT": an SQLite database
    Access,    // ".MDB"
    Excel,     // ".XLS"
    Text,      // ".TXT"
    DBase,     // ".DBF" (dBASE or FoxPro)
    Other,     // any other extension: an SQLite database or a dBASE table, by content
    Odbc,      // a connection string that names no file
};

struct DataSource {
    DataSourceKind kind = DataSourceKind::None;
    // The data file; for text and dBASE sources given by a template, the
    // folder that holds the table files.
    QString path;
    QString connection;  // ODBC
    bool header = true;  // spreadsheet: the first row holds the column names
    bool foxPro = false;
};

DataSourceKind DataSourceKindOfFile(const QString& path);
// True when the text is a connection string ("Key=Value;…") rather than a
// file name: it starts with a key word and '=', and no file of that name
// exists.
bool IsConnectionString(const QString& text);
// Reads a filled connection string: the Jet templates (Access, Excel with
// HDR, text, dBASE) and the FoxPro one give back their file or folder; an
// OLE DB-for-ODBC string becomes its ODBC string; anything else is ODBC.
DataSource DataSourceFromConnectionString(const QString& connection);
// A file by its extension, or a connection string.
DataSource DataSourceFor(const QString& fileOrConnection, bool header = true);

// Table names of the source without system tables: tables of a database,
// worksheets ("Arkusz1$"), the table files of a folder. Throws TagoraError
// with the engine's text.
QStringList ListTables(const DataSource& source);
// Opens one table. For text and dBASE sources the table is the file name
// (relative to a folder source); for a single-table ".DAT" file an empty
// name takes its table. Throws TagoraError with the engine's text.
std::unique_ptr<Dataset> OpenDataset(const DataSource& source, const QString& table = QString());
std::unique_ptr<Dataset> OpenDataset(const QString& fileOrConnection, const QString& table = QString(), bool header = true);
