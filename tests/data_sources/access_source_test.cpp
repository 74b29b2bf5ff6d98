// ".MDB" databases, read from the shipped Access fixtures.
#include "core/errors.h"
#include "data/dataset_factory.h"
#include "support/test_env.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

TEST(AccessSource, TablesWithoutSystemTablesAndTheirValues)
{
    const QString jet3 = TestDataPath(QStringLiteral("mdb/jet3-tables.mdb"));
    EXPECT_EQ(ListTables(DataSourceFor(jet3)), (QStringList{"Table1", "Table2", "Table3", "Table4"}));
    auto ds = OpenDataset(jet3, QStringLiteral("table1"));
    EXPECT_EQ(ds->tableName(), QStringLiteral("Table1"));
    EXPECT_EQ(ds->fieldNames(), (QStringList{"A", "B", "C", "D", "E", "F", "G", "H", "I"}));
    ASSERT_EQ(ds->recordCount(), 2);
    ds->first();
    ds->next();
    EXPECT_EQ(ds->text(QStringLiteral("A")), QStringLiteral("abcdefg"));
    EXPECT_EQ(ds->integer(QStringLiteral("E")), 333333333);
    EXPECT_EQ(ds->text(QStringLiteral("F")), QStringLiteral("444.555"));
    EXPECT_EQ(ds->value(QStringLiteral("G")).toDateTime().date(), QDate(1974, 9, 21));
    EXPECT_EQ(ds->text(QStringLiteral("I")), QStringLiteral("True"));
    ds->first();
    EXPECT_EQ(ds->text(QStringLiteral("I")), QStringLiteral("False"));
    EXPECT_TRUE(ds->locate(QStringLiteral("b"), QStringLiteral("HIJ"), LocateMode::CaseInsensitivePrefix));
    EXPECT_EQ(ds->recNo(), 2);

    auto empty = OpenDataset(jet3, QStringLiteral("Table2"));
    EXPECT_EQ(empty->fieldNames().size(), 89);
    EXPECT_EQ(empty->recordCount(), 0);
    EXPECT_TRUE(empty->eof());
}

TEST(AccessSource, Jet4NumbersAndErrors)
{
    const QString jet4 = TestDataPath(QStringLiteral("mdb/jet4-numeric.mdb"));
    auto ds = OpenDataset(jet4, QStringLiteral("test"));
    ds->first();
    EXPECT_EQ(ds->text(QStringLiteral("col1")), QStringLiteral("some data"));
    EXPECT_EQ(ds->text(QStringLiteral("col6")), QStringLiteral("-1"));
    EXPECT_THROW(OpenDataset(jet4, QStringLiteral("brak")), TagoraError);
    EXPECT_THROW(OpenDataset(TestDataPath(QStringLiteral("mdb/LICENSE")).replace(QStringLiteral("LICENSE"), QStringLiteral("brak.mdb"))),
                 TagoraError);
}

}  // namespace
