#include "data_files.h"

#include "core/code_page.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <shapefil.h>
#include <sqlite3.h>

void ExecSqlite(const QString& path, const QStringList& statements)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    for (const QString& sql : statements) {
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << sql.toStdString() << ": " << (error ? error : "");
        sqlite3_free(error);
    }
    sqlite3_close(db);
}

void MakeSqliteTable(const QString& path, const QString& table, const QStringList& columns, const Rows& rows)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    const QString create = QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(table, columns.join(QStringLiteral(", ")));
    ASSERT_EQ(sqlite3_exec(db, create.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const QByteArray insert = QStringLiteral("INSERT INTO \"%1\" VALUES (%2)").arg(table, marks.join(QLatin1Char(','))).toUtf8();
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, insert.constData(), -1, &stmt, nullptr), SQLITE_OK);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const auto& row : rows) {
        sqlite3_reset(stmt);
        for (int i = 0; i < int(row.size()); ++i) {
            const QVariant& v = row[size_t(i)];
            if (v.isNull())
                sqlite3_bind_null(stmt, i + 1);
            else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
                sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
            else if (v.typeId() == QMetaType::Double)
                sqlite3_bind_double(stmt, i + 1, v.toDouble());
            else {
                const QByteArray t = v.toString().toUtf8();
                sqlite3_bind_text(stmt, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            }
        }
        ASSERT_EQ(sqlite3_step(stmt), SQLITE_DONE);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

void MakeDbf(const QString& path, const std::vector<DbfField>& fields, const Rows& rows,
             const QString& codePage, const std::vector<int>& deleted)
{
    DBFHandle dbf = codePage.isEmpty() ? DBFCreate(QFile::encodeName(path).constData())
                                       : DBFCreateEx(QFile::encodeName(path).constData(), codePage.toLatin1().constData());
    ASSERT_NE(dbf, nullptr);
    for (const DbfField& f : fields) {
        const DBFFieldType type = f.type == 'N' ? (f.decimals ? FTDouble : FTInteger)
                                  : f.type == 'D' ? FTDate
                                  : f.type == 'L' ? FTLogical
                                                  : FTString;
        ASSERT_GE(DBFAddField(dbf, f.name, type, f.width, f.decimals), 0);
    }
    const CodePage page = codePage == QLatin1String("LDID/100") ? CodePage::Ibm852 : CodePage::Windows1250;
    for (int r = 0; r < int(rows.size()); ++r) {
        for (int c = 0; c < int(fields.size()); ++c) {
            const QVariant& v = rows[size_t(r)][size_t(c)];
            if (v.isNull()) {
                DBFWriteNULLAttribute(dbf, r, c);
            } else if (fields[size_t(c)].type == 'C') {
                const QByteArray bytes = EncodeCodePage(v.toString(), page);
                DBFWriteStringAttribute(dbf, r, c, bytes.constData());
            } else if (fields[size_t(c)].type == 'L') {
                DBFWriteLogicalAttribute(dbf, r, c, v.toBool() ? 'T' : 'F');
            } else if (fields[size_t(c)].type == 'D') {
                // shapelib writes a date given as text as a number; put the
                // eight digits in place ourselves.
                QByteArray digits = v.toString().toLatin1();
                DBFWriteAttributeDirectly(dbf, r, c, digits.data());
            } else if (fields[size_t(c)].decimals) {
                DBFWriteDoubleAttribute(dbf, r, c, v.toDouble());
            } else {
                DBFWriteIntegerAttribute(dbf, r, c, v.toInt());
            }
        }
    }
    for (int r : deleted)
        DBFMarkRecordDeleted(dbf, r, 1);
    DBFClose(dbf);
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

void MakeXls(const QString& path, const QString& script)
{
    const QString program = QStringLiteral("import sys, xlwt\nwb = xlwt.Workbook(encoding='utf-8')\n") + script
                            + QStringLiteral("\nwb.save(sys.argv[1])\n");
    // Debian's interpreter: python3-xlwt is installed for it, whatever else
    // may come first on the PATH.
    const QString interpreter = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                 : QStringLiteral("python3");
    QProcess python;
    python.start(interpreter, {QStringLiteral("-c"), program, path});
    ASSERT_TRUE(python.waitForFinished(30000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
}

namespace {

// An ODBC driver's library where the distributions install them; empty
// when it is not installed.
QString OdbcDriverLibrary(const QString& fileName)
{
    for (const QString& dir : {QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc"), QStringLiteral("/usr/lib/aarch64-linux-gnu/odbc"),
                               QStringLiteral("/usr/lib/odbc"), QStringLiteral("/usr/local/lib/odbc")}) {
        if (QFile::exists(dir + QLatin1Char('/') + fileName))
            return dir + QLatin1Char('/') + fileName;
    }
    return QString();
}

}  // namespace

QString RegisterSqliteOdbcDriver(const QString& folder)
{
    const QString library = SqliteOdbcLibrary();
    if (library.isEmpty())
        return QString();
    WriteFile(folder + QStringLiteral("/odbcinst.ini"),
              QStringLiteral("[TagoraSQLite]\nDescription=SQLite 3 for the tests\nDriver=%1\n").arg(library).toUtf8());
    WriteFile(folder + QStringLiteral("/odbc.ini"), QByteArray());
    qputenv("ODBCSYSINI", QFile::encodeName(folder));
    qputenv("ODBCINI", QFile::encodeName(folder + QStringLiteral("/odbc.ini")));
    return QStringLiteral("TagoraSQLite");
}

QString SqliteOdbcLibrary()
{
    return OdbcDriverLibrary(QStringLiteral("libsqlite3odbc.so"));
}

QString PostgresOdbcLibrary()
{
    return OdbcDriverLibrary(QStringLiteral("psqlodbcw.so"));
}

bool RegisterPostgresOdbcDriver(const QString& folder, const QByteArray& dataSources)
{
    const QString library = PostgresOdbcLibrary();
    if (library.isEmpty())
        return false;
    // Without the system entry's CommLog, which leaves a log file in /tmp
    // for every connection.
    WriteFile(folder + QStringLiteral("/odbcinst.ini"),
              QStringLiteral("[PostgreSQL Unicode]\nDriver=%1\n").arg(library).toUtf8());
    WriteFile(folder + QStringLiteral("/odbc.ini"), dataSources);
    qputenv("ODBCSYSINI", QFile::encodeName(folder));
    qputenv("ODBCINI", QFile::encodeName(folder + QStringLiteral("/odbc.ini")));
    return true;
}
