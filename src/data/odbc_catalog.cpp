#include "data/odbc_catalog.h"

#include <algorithm>
#include <sql.h>
#include <sqlext.h>

namespace {

// Walks SQLDataSources or SQLDrivers from the first entry to the last.
template <class Fetch>
std::vector<OdbcEntry> Enumerate(Fetch fetch)
{
    std::vector<OdbcEntry> out;
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        return out;
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLCHAR name[512];
    SQLCHAR description[2048];
    SQLSMALLINT nameLength = 0, descriptionLength = 0;
    for (SQLUSMALLINT direction = SQL_FETCH_FIRST;; direction = SQL_FETCH_NEXT) {
        const SQLRETURN rc = fetch(env, direction, name, SQLSMALLINT(sizeof name), &nameLength, description,
                                   SQLSMALLINT(sizeof description), &descriptionLength);
        if (!SQL_SUCCEEDED(rc))
            break;
        // Driver attributes come as NUL-separated pairs; show them as a list.
        QByteArray details(reinterpret_cast<const char*>(description),
                           std::clamp<int>(descriptionLength, 0, int(sizeof description) - 1));
        details.replace('\0', "; ");
        out.push_back({QString::fromLocal8Bit(reinterpret_cast<const char*>(name)), QString::fromLocal8Bit(details)});
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return out;
}

}  // namespace

std::vector<OdbcEntry> OdbcDataSources()
{
    return Enumerate([](SQLHENV env, SQLUSMALLINT direction, SQLCHAR* name, SQLSMALLINT nameSize,
                        SQLSMALLINT* nameLength, SQLCHAR* description, SQLSMALLINT descriptionSize,
                        SQLSMALLINT* descriptionLength) {
        return SQLDataSources(env, direction, name, nameSize, nameLength, description, descriptionSize,
                              descriptionLength);
    });
}

std::vector<OdbcEntry> OdbcDrivers()
{
    return Enumerate([](SQLHENV env, SQLUSMALLINT direction, SQLCHAR* name, SQLSMALLINT nameSize,
                        SQLSMALLINT* nameLength, SQLCHAR* description, SQLSMALLINT descriptionSize,
                        SQLSMALLINT* descriptionLength) {
        return SQLDrivers(env, direction, name, nameSize, nameLength, description, descriptionSize,
                          descriptionLength);
    });
}

QString DataSourceConnectionString(const QString& dsn)
{
    return QStringLiteral("DSN=%1;").arg(dsn);
}

QString DriverConnectionString(const QString& driver)
{
    return QStringLiteral("DRIVER={%1};").arg(driver);
}
