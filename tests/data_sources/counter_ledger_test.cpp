// The shared counter store against a real PostgreSQL server: values taken,
// kept, handed back, and the messages when the server cannot be used. (The
// store reached through ODBC is tried by the command-line tests, in
// processes of their own: the ODBC driver manager keeps the first driver
// list a process reads, and other tests here give it lists of their own.)
#include "data/counter_ledger.h"
#include "support/private_postgres.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// Each value moves on by the number in the object's name ("a3": by 3).
QStringList MoveOn(const QStringList& objects, const QStringList& now)
{
    QStringList after;
    for (qsizetype i = 0; i < now.size(); ++i)
        after << QString::number(now[i].toInt() + objects[i].mid(1).toInt());
    return after;
}

class CounterLedgerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server->ok())
            GTEST_SKIP() << "no PostgreSQL server of the test's own: " << server->why().toStdString();
        ASSERT_TRUE(server->psql(QStringLiteral("DROP TABLE IF EXISTS tagora_counters")));
    }

    PrivatePostgres* server = &TestPostgres();
};

TEST_F(CounterLedgerTest, TakesKeepsAndHandsBackValues)
{
    CounterLedger station1(server->url()), station2(server->url());
    const QStringList objects{QStringLiteral("b5"), QStringLiteral("a1")};
    const auto move = [&](const QStringList& now) { return MoveOn(objects, now); };
    QStringList taken;
    QString error;
    // The first job makes the table and the rows, from the label's values.
    ASSERT_TRUE(station1.Reserve(QStringLiteral("p.tgl"), objects, {"100", "7"}, move, &taken, &error))
        << error.toStdString();
    EXPECT_EQ(taken, (QStringList{"100", "7"}));
    // Another station continues from there, whatever its file says.
    ASSERT_TRUE(station2.Reserve(QStringLiteral("p.tgl"), objects, {"1", "1"}, move, &taken, &error));
    EXPECT_EQ(taken, (QStringList{"105", "8"}));
    // Another label has its own rows.
    ASSERT_TRUE(station2.Reserve(QStringLiteral("q.tgl"), objects, {"1", "1"}, move, &taken, &error));
    EXPECT_EQ(taken, (QStringList{"1", "1"}));

    // A print that stopped short hands back what it did not print...
    ASSERT_TRUE(station2.GiveBack(QStringLiteral("p.tgl"), objects, {"110", "9"}, {"107", "9"}, &error))
        << error.toStdString();
    ASSERT_TRUE(station1.Reserve(QStringLiteral("p.tgl"), objects, {"1", "1"}, move, &taken, &error));
    EXPECT_EQ(taken, (QStringList{"107", "9"}));
    // ...but not once another station has taken values since.
    ASSERT_TRUE(station2.GiveBack(QStringLiteral("p.tgl"), objects, {"110", "10"}, {"108", "10"}, &error));
    ASSERT_TRUE(station1.Reserve(QStringLiteral("p.tgl"), objects, {"1", "1"}, move, &taken, &error));
    EXPECT_EQ(taken, (QStringList{"112", "10"}));
}

TEST_F(CounterLedgerTest, AFailedJobLeavesTheValuesAsTheyWere)
{
    CounterLedger ledger(server->url());
    const QStringList objects{QStringLiteral("a1"), QStringLiteral("b1")};
    QStringList taken;
    QString error;
    ASSERT_TRUE(ledger.Reserve(QStringLiteral("p.tgl"), objects, {"1", "1"},
                               [&](const QStringList& now) { return MoveOn(objects, now); }, &taken, &error));
    // The values after the job could not be worked out: nothing is kept.
    EXPECT_FALSE(ledger.Reserve(QStringLiteral("p.tgl"), objects, {"1", "1"},
                                [](const QStringList&) { return QStringList{"99"}; }, &taken, &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(ledger.Reserve(QStringLiteral("p.tgl"), objects, {"1", "1"},
                               [&](const QStringList& now) { return MoveOn(objects, now); }, &taken, &error));
    EXPECT_EQ(taken, (QStringList{"2", "2"}));
}

TEST_F(CounterLedgerTest, ServersThatCannotBeUsedSayWhy)
{
    struct Case {
        QString where;
        const char* said;
    };
    const QString wrongPassword = QStringLiteral("postgresql://%1:nope@127.0.0.1:%2/postgres")
                                      .arg(PrivatePostgres::user())
                                      .arg(server->port());
    const Case cases[] = {
        {QStringLiteral("postgresql://tagora@/postgres"), "is not a server address"},
        {QStringLiteral("postgresql://tagora:x@127.0.0.1:1/postgres"), "127.0.0.1"},
        {wrongPassword, "password"},
    };
    for (const Case& c : cases) {
        CounterLedger ledger(c.where);
        QString error;
        EXPECT_FALSE(ledger.Open(&error)) << c.where.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.said), Qt::CaseInsensitive))
            << c.where.toStdString() << ": " << error.toStdString();
        EXPECT_FALSE(ledger.Describe().contains(QLatin1String("nope"))) << ledger.Describe().toStdString();
    }
}

}  // namespace
