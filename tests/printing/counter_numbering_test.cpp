// Serial numbers on paper: what the printer prints, read from the bytes of
// two prints in a row by the test-side model of each language, must number
// every label once, with no value repeated from one label position or one
// run to the next, and none skipped.
#include "support/job_numbering.h"
#include "model/line.h"
#include "model/numerator.h"
#include "printing/job_paths.h"
#include "printing_fixture.h"

#include <map>

namespace {

struct Language {
    const char* name;
    int model;
};

const Language kLanguages[] = {
    {"Dpl", 5}, {"AstroMed", 2}, {"Zpl", 35}, {"Epl", 31}, {"Tsc", 24}, {"Sato", 3},
};

struct NumberingCase {
    Language language;
    int columns;
    int copies;
    int quantity;
};

std::string CaseName(const NumberingCase& c)
{
    return std::string(c.language.name) + "_" + std::to_string(c.columns) + "Columns_" + std::to_string(c.copies)
           + "Copies_" + std::to_string(c.quantity) + "Labels";
}

class CounterNumberingTest : public PrintingTest {
protected:
    TNumerator* counter = nullptr;

    void Build(int model, int columns, int copies)
    {
        UseModel(model);
        label.Columns = columns;
        label.ColumnGap = 20;
        label.WidthMM = 300;
        label.NoOfCopies = copies;
        auto n = std::make_unique<TNumerator>(&label);
        n->ObjectName = "Licznik";
        n->Font = TPrinterFonts(3);
        n->IsNumerator = true;
        n->Step = 1;
        n->SaveValue = true;
        n->SetBoundsMM(20, 50, 10, 10);
        n->SetText("0001");
        counter = static_cast<TNumerator*>(label.Add(std::move(n)));
    }

    // One print of `quantity` labels; what the printer numbers.
    QStringList PrintOnce(int quantity)
    {
        state.PrintQuantity = quantity;
        Capture();
        EXPECT_EQ(RunSingleJob(label, state), PathResult::Done);
        return PrintedNumbers(FamilyOf(label.Printer), bytes);
    }

    // Every value the two runs printed, in order, is 0001, 0002, … without a
    // gap; no value is printed by both runs or more often than `copies`
    // times; and the label keeps the value after the last one printed.
    void ExpectEachValueOnce(const QStringList& first, const QStringList& second, int copies)
    {
        std::map<QString, int> seen;
        for (const QString& v : first)
            ++seen[v];
        for (const QString& v : second) {
            EXPECT_EQ(first.count(v), 0) << v.toStdString() << " printed again by the second run";
            ++seen[v];
        }
        int expected = 1;
        for (const auto& [value, times] : seen) {
            EXPECT_EQ(value, QStringLiteral("%1").arg(expected++, 4, 10, QLatin1Char('0'))) << "a value was skipped";
            EXPECT_LE(times, copies) << value.toStdString();
        }
        EXPECT_EQ(counter->GetText(), QStringLiteral("%1").arg(expected, 4, 10, QLatin1Char('0')));
    }
};

class CounterNumberingTable : public CounterNumberingTest, public ::testing::WithParamInterface<NumberingCase> {};

TEST_P(CounterNumberingTable, TwoRunsPrintEveryValueOnce)
{
    const NumberingCase& c = GetParam();
    Build(c.language.model, c.columns, c.copies);
    const QStringList first = PrintOnce(c.quantity);
    const QStringList second = PrintOnce(c.quantity);
    // The same request gives the same number of labels on every printer:
    // whole rows of columns.
    const int labels = (c.quantity + c.columns - 1) / c.columns * c.columns;
    EXPECT_EQ(first.size(), labels) << first.join(' ').toStdString();
    EXPECT_EQ(second.size(), labels) << second.join(' ').toStdString();
    ExpectEachValueOnce(first, second, c.copies);
}

std::vector<NumberingCase> AllCases()
{
    std::vector<NumberingCase> cases;
    for (const Language& language : kLanguages)
        for (int columns : {1, 3})
            for (int copies : {1, 3})
                // 9 labels make whole runs of copies in 1 or 3 columns; 10 do not.
                for (int quantity : {9, 10})
                    cases.push_back({language, columns, copies, quantity});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Languages, CounterNumberingTable, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) { return CaseName(info.param); });

// Each label position of a print from records has a value of its own, also
// from one row of columns to the next and into the next print.
class RecordNumberingTest : public CounterNumberingTest, public ::testing::WithParamInterface<Language> {};

TEST_P(RecordNumberingTest, TwoColumnsFromRecords)
{
    Build(GetParam().model, 2, 1);
    label.SetData(Table({"NAME"}, {{"r1"}, {"r2"}, {"r3"}, {"r4"}, {"r5"}}));
    label.FullDatabaseName = QStringLiteral("/data/table.dat");
    state.Mode = RecordMode::AllRecords;
    auto printRecords = [this] {
        Capture();
        EXPECT_EQ(RunRecordLoop(label, state, 1, 1, 0), PathResult::Done);
        return PrintedNumbers(FamilyOf(label.Printer), bytes);
    };
    const QStringList first = printRecords();
    const QStringList second = printRecords();
    EXPECT_GE(first.size(), 5) << first.join(' ').toStdString();
    ExpectEachValueOnce(first, second, 1);
}

INSTANTIATE_TEST_SUITE_P(Languages, RecordNumberingTest, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A TSC printer has counter slots @0 to @50. A counter whose column would
// need a slot beyond them is counted by the program and printed as text.
TEST_F(CounterNumberingTest, TscCountersBeyondTheSlotsAreCountedByTheProgram)
{
    UseModel(24);
    for (int i = 0; i < 20; ++i)
        label.Add(std::make_unique<TLine>(&label))->SetBoundsMM(0, 10 * i, 100, 5);
    Build(24, 3, 1);  // the counter is object 20: slots 20, 41 and 62
    const QStringList first = PrintOnce(6);
    EXPECT_FALSE(bytes.contains("SET COUNTER"));
    EXPECT_EQ(bytes.count("PRINT 1,1\r\n"), 2);  // one job per row
    const QStringList second = PrintOnce(6);
    ExpectEachValueOnce(first, second, 1);

    label.Columns = 2;  // slots 20 and 41 fit: the printer counts
    PrintOnce(6);
    EXPECT_TRUE(bytes.contains("SET COUNTER @41 2\r\n@41=\"0014\"\r\n")) << Visible(bytes);
}

}  // namespace
