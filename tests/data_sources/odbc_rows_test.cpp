// Rows read straight from the ODBC driver hold what Qt's ODBC driver reads:
// the same kinds of value, the same texts and numbers, the same nulls.
#include "core/errors.h"
#include "data/odbc_rows.h"
#include "data_files.h"
#include "support/private_postgres.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Texts of every length around the reader's first buffer, beyond Latin-1,
// empty and null; whole numbers at their ends, fractions, and nulls.
QStringList Rows()
{
    const auto text = [](const QString& s) { return QLatin1Char('\'') + s + QLatin1Char('\''); };
    return {
        QStringLiteral("(%1, 1, 5000000000, 12.5)").arg(text(QStringLiteral("Świt"))),
        QStringLiteral("('', NULL, NULL, NULL)"),
        QStringLiteral("(NULL, -7, -1, -0.1)"),
        QStringLiteral("(%1, 0, 0, 0)").arg(text(QStringLiteral("ab").repeated(127) + QLatin1Char('c'))),  // 255
        QStringLiteral("(%1, 2147483647, 9223372036854775807, 1e300)").arg(text(QStringLiteral("ab").repeated(128))),
        QStringLiteral("(%1, -2147483648, -9223372036854775807, 3.14159265358979)")
            .arg(text(QStringLiteral("żółć").repeated(1500))),
    };
}

std::vector<std::vector<QVariant>> ReadAll(QSqlDatabase& db, const QString& select, bool direct)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    EXPECT_TRUE(query.exec(select)) << query.lastError().text().toStdString();
    const std::unique_ptr<OdbcRowReader> reader = direct ? OdbcRowReader::For(query) : nullptr;
    EXPECT_EQ(reader != nullptr, direct);
    // Counted before the first row: on a row, record() reads its values.
    const size_t width = size_t(query.record().count());
    std::vector<std::vector<QVariant>> rows;
    while (query.next()) {
        std::vector<QVariant> row(width);
        if (reader)
            reader->Read(row.data());
        else
            for (size_t i = 0; i < row.size(); ++i)
                row[i] = query.value(int(i));
        rows.push_back(row);
    }
    return rows;
}

void ExpectSameAsQt(const QString& connection, const QString& create, const QString& table)
{
    const QString name = QStringLiteral("odbc_rows_test");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
        db.setDatabaseName(connection);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery make(db);
        ASSERT_TRUE(make.exec(create)) << make.lastError().text().toStdString();
        const QStringList rows = Rows();
        for (const QString& row : rows)
            ASSERT_TRUE(make.exec(QStringLiteral("INSERT INTO %1 VALUES %2").arg(table, row)))
                << make.lastError().text().toStdString();
        const QString select = QStringLiteral("SELECT * FROM ") + table;
        const auto byQt = ReadAll(db, select, false);
        const auto direct = ReadAll(db, select, true);
        ASSERT_EQ(byQt.size(), size_t(rows.size()));
        ASSERT_EQ(direct.size(), byQt.size());
        for (size_t r = 0; r < byQt.size(); ++r) {
            for (size_t c = 0; c < byQt[r].size(); ++c) {
                const QVariant& want = byQt[r][c];
                const QVariant& got = direct[r][c];
                EXPECT_EQ(got.metaType(), want.metaType()) << "row " << r << " column " << c;
                EXPECT_EQ(got.isNull(), want.isNull()) << "row " << r << " column " << c;
                EXPECT_EQ(got, want) << "row " << r << " column " << c << ": " << got.toString().left(40).toStdString()
                                     << " against " << want.toString().left(40).toStdString();
            }
        }

        // Kinds the reader does not read leave the table to Qt: days, and
        // fractions Qt is asked to keep whole as texts.
        QSqlQuery other(db);
        ASSERT_TRUE(other.exec(QStringLiteral("CREATE TABLE dni (dzien DATE)")));
        ASSERT_TRUE(other.exec(QStringLiteral("SELECT * FROM dni")));
        EXPECT_EQ(OdbcRowReader::For(other), nullptr);
        QSqlQuery precise(db);
        precise.setNumericalPrecisionPolicy(QSql::HighPrecision);
        ASSERT_TRUE(precise.exec(select));
        EXPECT_EQ(OdbcRowReader::For(precise), nullptr);
    }
    QSqlDatabase::removeDatabase(name);
}

TEST(OdbcRows, SqliteDriverRowsAreQtsRows)
{
    const QString library = SqliteOdbcLibrary();
    if (library.isEmpty())
        GTEST_SKIP() << "the SQLite ODBC driver (libsqliteodbc) is not installed";
    QTemporaryDir dir;
    const QString connection = QStringLiteral("Driver=%1;Database=%2;").arg(library, dir.filePath(QStringLiteral("t.sqlite")));
    ExpectSameAsQt(connection, QStringLiteral("CREATE TABLE towary (opis TEXT, nr INTEGER, duzy BIGINT, waga REAL)"),
                   QStringLiteral("towary"));
}

TEST(OdbcRows, PostgresDriverRowsAreQtsRows)
{
    const QString library = PostgresOdbcLibrary();
    if (library.isEmpty())
        GTEST_SKIP() << "the PostgreSQL ODBC driver (odbc-postgresql) is not installed";
    PrivatePostgres& server = TestPostgres();
    if (!server.ok())
        GTEST_SKIP() << "no PostgreSQL server of the test's own: " << server.why().toStdString();
    const QString connection = QStringLiteral("Driver=%1;Server=127.0.0.1;Port=%2;Database=postgres;Uid=%3;Pwd={%4};"
                                              "CommLog=0")
                                   .arg(library)
                                   .arg(server.port())
                                   .arg(PrivatePostgres::user(), PrivatePostgres::password());
    ExpectSameAsQt(connection,
                   QStringLiteral("CREATE TABLE wiersze (opis TEXT, nr INTEGER, duzy BIGINT, waga DOUBLE PRECISION)"),
                   QStringLiteral("wiersze"));
}

} // namespace
