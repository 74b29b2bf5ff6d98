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
