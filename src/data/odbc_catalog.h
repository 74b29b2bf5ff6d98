#pragma once
// What the ODBC driver manager knows: the data sources (user and system)
// and the installed drivers, for the connection-string window.
#include <QString>
#include <QStringList>
#include <vector>

struct OdbcEntry {
    QString name;
    QString description;  // a data source's driver, a driver's attributes
};

// Empty lists when the driver manager is missing or knows nothing.
std::vector<OdbcEntry> OdbcDataSources();
std::vector<OdbcEntry> OdbcDrivers();

// The connection string that picks an entry: "DSN=name;" for a data source,
// "DRIVER={name};" for a driver (the rest is typed by the operator).
QString DataSourceConnectionString(const QString& dsn);
QString DriverConnectionString(const QString& driver);
