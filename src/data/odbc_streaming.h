#pragma once
// Tables read through the PostgreSQL ODBC driver as they are printed. Left
// to its defaults that driver takes the whole result of a query into memory
// before it hands over the first row, so a table of a million records would
// be held whole; told to read through a server-side cursor
// ("UseDeclareFetch") it holds one batch of rows ("Fetch") at a time.
#include <QString>
#include <functional>

// `connectionString` with those two settings added when it reaches the
// PostgreSQL driver (named by DRIVER=, or through the data source it names)
// and neither the string nor the data source's entry in odbc.ini says
// whether to read through a cursor. A batch size given without the cursor
// setting is kept. Any other string comes back unchanged.
QString WithCursorReads(const QString& connectionString);

// One entry of the driver manager's settings ("odbc.ini": the data sources,
// "odbcinst.ini": the drivers); empty when it is not there.
using OdbcSetting = std::function<QString(const QString& section, const char* entry, const char* file)>;
// The same, with the settings read through `setting`.
QString WithCursorReads(const QString& connectionString, const OdbcSetting& setting);
