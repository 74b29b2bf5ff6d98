#pragma once
// Tables read through the PostgreSQL ODBC driver as they are printed. Left
// to its defaults that driver takes the whole result of a query into memory
// before it hands over the first row, so a table of a million records would
// be held whole; told to read through a server-side cursor
// ("UseDeclareFetch") it holds one batch of rows ("Fetch") at a time.
#include <QString>

// `connectionString` with those two settings added when it reaches the
// PostgreSQL driver (named by DRIVER=, or through the data source it names)
// and nothing the operator wrote says whether to read through a cursor: not
// the string, not the data source's entry and not the driver's entry in the
// ODBC settings files. A batch size given without the cursor setting is
// kept. Any other string comes back unchanged.
QString WithCursorReads(const QString& connectionString);
