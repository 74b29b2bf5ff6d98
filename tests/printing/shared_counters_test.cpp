// The designer's print with a shared counter store: the saved counter
// prints from the value the store holds, the store moves on, and a store
// that cannot be used prints nothing and says why.
#include "engine_fixture.h"
#include "model/numerator.h"
#include "support/job_numbering.h"
#include "support/private_postgres.h"

#include <QFile>

namespace {

class SharedCountersPrintTest : public EngineTest {
protected:
    void SetUp() override
    {
        if (!server->ok())
            GTEST_SKIP() << "no PostgreSQL server of the test's own: " << server->why().toStdString();
        ASSERT_TRUE(server->psql(QStringLiteral("DROP TABLE IF EXISTS tagora_counters")));
        UseModel(35);
        auto n = std::make_unique<TNumerator>(&label);
        n->ObjectName = QStringLiteral("Licznik");
        n->Font = TPrinterFonts(3);
        n->IsNumerator = true;
        n->Step = 1;
        n->SaveValue = true;
        n->SetBoundsMM(20, 50, 10, 10);
        n->SetText(QStringLiteral("0001"));
        counter = static_cast<TNumerator*>(label.Add(std::move(n)));
        label.FileName = home.file(QStringLiteral("shared.tgl"));
        UseStore(server->url());
    }

    void UseStore(const QString& where)
    {
        QFile ini(home.file(QStringLiteral("norvex.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Append));
        ini.write("[Settings]\r\nShowDBWindow=0\r\n[Counters]\r\nStore=" + where.toUtf8() + "\r\n");
    }

    QString StoreValue() const
    {
        QString out;
        server->psql(QStringLiteral("SELECT value FROM tagora_counters WHERE label = 'shared.tgl'"),
                     QStringLiteral("postgres"), &out);
        return out;
    }

    PrivatePostgres* server = &TestPostgres();
    TNumerator* counter = nullptr;
};

TEST_F(SharedCountersPrintTest, PrintsFromTheValueTheStoreHolds)
{
    // Another station has printed up to 0049.
    ASSERT_TRUE(server->psql(QStringLiteral("CREATE TABLE tagora_counters (label VARCHAR(255), object VARCHAR(255), "
                                            "value VARCHAR(255), station VARCHAR(255), PRIMARY KEY (label, object)); "
                                            "INSERT INTO tagora_counters VALUES ('shared.tgl', 'Licznik', '0050', 'x')")));
    EXPECT_EQ(Print([](PrintDialogValues& v) { v.quantity = 3; }), PrintOutcome::Printed);
    EXPECT_EQ(PrintedNumbers(PrinterFamily::Zpl, bytes), (QStringList{"0050", "0051", "0052"}));
    EXPECT_EQ(StoreValue(), QStringLiteral("0053"));
    EXPECT_EQ(counter->GetText(), QStringLiteral("0053"));
}

TEST_F(SharedCountersPrintTest, AStoreThatCannotBeUsedPrintsNothing)
{
    struct Case {
        QString where;
        bool saved;
        const char* said;
    };
    const Case cases[] = {
        {QStringLiteral("postgresql://tagora:x@127.0.0.1:1/postgres"), true, "shared counter store postgresql://"},
        {server->url(), false, "has not been saved yet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        QFile::remove(home.file(QStringLiteral("norvex.ini")));
        UseStore(c.where);
        label.FileName = c.saved ? home.file(QStringLiteral("shared.tgl")) : QString();
        prompts->prompts.clear();
        EXPECT_EQ(Print([](PrintDialogValues& v) { v.quantity = 3; }), PrintOutcome::Failed);
        EXPECT_TRUE(bytes.isEmpty()) << bytes.constData();
        ASSERT_EQ(prompts->prompts.size(), 1u);
        EXPECT_TRUE(prompts->prompts[0].text.contains(QLatin1String(c.said))) << prompts->prompts[0].text.toStdString();
        EXPECT_EQ(counter->GetText(), QStringLiteral("0001"));
    }
}

}  // namespace
