/*
 * Tests how a counter text takes its value from the label's current dataset record through
 * RefreshFromDatabase. The fixture pins the date clock to one fixed moment, so date texts come out
 * the same on every run. UseTable gives the label an in-memory table of two records, with a name
 * column and a day-count column, and moves to the first record. The cases cover a plain field, a
 * date offset read from the record, a field the table lacks, and a label with no data.
 */
#include "data/memory_dataset.h"
#include "model/date_format.h"
#include "text_fixture.h"

namespace {

QDateTime FixedNow() { return QDateTime(QDate(2026, 2, 3), QTime(9, 15)); }

class TextRefresh : public TextLabelTest {
protected:
    void SetUp() override
    {
        TextLabelTest::SetUp();
        // Set after the base SetUp so each test here sees the same "now"; TearDown clears it
        // before the base teardown, so later tests get the real clock back.
        SetDateClockForTesting(&FixedNow);
    }
    void TearDown() override
    {
        SetDateClockForTesting(nullptr);
        TextLabelTest::TearDown();
    }
    void UseTable()
    {
        // Cells are laid out row after row over the two columns, so these four cells make two
        // records.
        std::vector<QVariant> cells = {QStringLiteral("Śruba M6"), 2, QStringLiteral("Nakrętka"), 5};
        label.SetData(std::make_unique<MemoryDataset>(QStringLiteral("TOWARY"),
                                                      QStringList{QStringLiteral("NAZWA"), QStringLiteral("DNI")},
                                                      std::move(cells)));
        label.Data()->first();
    }
};

TEST_F(TextRefresh, TakesTheFieldOfTheCurrentRecord)
{
    UseTable();
    TNumerator* t = AddText(QStringLiteral("Nazwa"), QStringLiteral("?"));
    t->Field = QStringLiteral("NAZWA");
    t->RefreshFromDatabase();
    EXPECT_EQ(t->GetText(), QStringLiteral("Śruba M6"));
    // Moving the cursor changes nothing by itself; the text follows only at the next refresh.
    label.Data()->next();
    t->RefreshFromDatabase();
    EXPECT_EQ(t->GetText(), QStringLiteral("Nakrętka"));
}

TEST_F(TextRefresh, DateOffsetFromTheRecord)
{
    UseTable();
    TNumerator* t = AddText(QStringLiteral("Termin"), QString());
    t->IsDate = true;
    t->DateFormat = QStringLiteral("dd.mm");
    // The offset comes from DNI of the current record (2), so the text is the pinned day moved two
    // days on, in day.month form.
    t->DateOffsetField = QStringLiteral("DNI");
    t->RefreshFromDatabase();
    EXPECT_EQ(t->GetText(), QStringLiteral("05.02"));
}

TEST_F(TextRefresh, MissingFieldIsReportedAndTheValueKept)
{
    UseTable();
    ScopedRecordingPrompter rec;
    TNumerator* t = AddText(QStringLiteral("Cena"), QStringLiteral("1,00"));
    t->Field = QStringLiteral("CENA");
    // The missing field leaves the old text in place and raises exactly one warning prompt that
    // names both the field and the component.
    t->RefreshFromDatabase();
    EXPECT_EQ(t->GetText(), QStringLiteral("1,00"));
    ASSERT_EQ(rec->prompts.size(), 1u);
    EXPECT_EQ(rec->prompts[0].caption, QStringLiteral("Uwaga"));
    EXPECT_EQ(rec->prompts[0].text, QStringLiteral("Pole CENA skojarzone z komponentem Cena nie istnieje w bazie!!!"));
}

TEST_F(TextRefresh, ALabelWithoutDataSkipsTheField)
{
    ScopedRecordingPrompter rec;
    TNumerator* t = AddText(QStringLiteral("Nazwa"), QStringLiteral("stała"));
    t->Field = QStringLiteral("NAZWA");
    t->RefreshFromDatabase();
    EXPECT_EQ(t->GetText(), QStringLiteral("stała"));
    EXPECT_TRUE(rec->prompts.empty());
}

} // namespace
