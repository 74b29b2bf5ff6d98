#pragma once
// Tables behind a connection string that names no file: Qt SQL's ODBC
// driver, the stand-in for the data-link dialog's providers.
#include "data/dataset.h"

#include <memory>

// Tables of the connection (system tables left out). Throws TagoraError
// with the driver's text when the connection cannot be opened.
QStringList OdbcTableNames(const QString& connectionString);
// The table, read forward as it is used; the connection stays open with it.
std::unique_ptr<Dataset> OpenOdbcTable(const QString& connectionString, const QString& table);

// What Qt SQL's ODBC driver must be given for a connection string: it puts
// "DSN=" before anything that names no DRIVER or SERVER, so a string naming
// a data source ("DSN=Magazyn;UID=jan") goes with that key's value first
// and without the key ("Magazyn;UID=jan"). Other strings go unchanged.
QString QtOdbcDatabaseName(const QString& connectionString);
