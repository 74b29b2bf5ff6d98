// Jobs of the ZPL, EPL, TSC, Sato and Astro-Med printers. Labels are
// 100 × 50 mm; at 203 dpi that is 799 × 400 dots, at 300 dpi 1181 × 591.
#include "printing/composers.h"
#include "printing_fixture.h"

#include <functional>

namespace {

using Composer = void (*)(TLabel&, PrintState&);

struct JobCase {
    const char* name;
    int model;
    Composer composer;
    std::function<void(TLabel&, PrintState&)> setup;
    const char* expected;
    bool whole;  // the whole job, or a part that must occur in it
};

class OtherJobTest : public PrintingTest, public ::testing::WithParamInterface<JobCase> {};

TEST_P(OtherJobTest, Sends)
{
    const JobCase& c = GetParam();
    UseModel(c.model);
    AddProbe("T", ObjectRole::Plain, "abc");
    AddCounter("N", "0001");
    c.setup(label, state);
    const QByteArray job = Compose(c.composer);
    if (c.whole)
        EXPECT_JOB(job, c.expected);
    else
        EXPECT_TRUE(job.contains(c.expected)) << Visible(job) << "\nexpected: " << Visible(c.expected);
}

void Plain(TLabel&, PrintState&) {}

void ThreeColumns(TLabel& l, PrintState& s)
{
    l.Columns = 3;
    l.ColumnGap = 30;
    l.NoOfCopies = 2;
    s.PrintQuantity = 7;
}

const JobCase kCases[] = {
    // ZPL
    {"Zpl", 35, ComposeZplJob, Plain,
     "~SD15^XA^LRN\r\n^PON^LH0,0^FS\r\n^MNY[T|abc|0|0,0|1][N|0001|1|0,0|1]^PR3,3^PQ1,,1,^XZ", true},
    {"ZplThreeColumns", 35, ComposeZplJob, ThreeColumns,
     "~SD15^XA^LRN\r\n^PON^LH0,0^FS\r\n^MNY"
     "[T|abc|0|0,0|1][N|0001|3|0,0|1][T|abc|0|1030,0|2][N|0002|3|1030,0|2][T|abc|0|2060,0|3][N|0003|3|2060,0|3]"
     "^PR3,3^PQ3,,2,^XZ", true},
    {"ZplHeatPadded", 35, nullptr, [](TLabel& l, PrintState&) { l.HeadHeat = 5; }, "~SD 5^XA", false},
    {"ZplXorTurnedContinuous", 35, nullptr,
     [](TLabel& l, PrintState&) {
         l.PaintMode = 1;
         l.PrintDirection = 3;
         l.PaperKind = 1;
     },
     "~SD15^XA^LRY\r\n^POI^LH399,0^FS\r\n^MNN^LL799[", false},
    {"ZplClearsGraphics", 35, nullptr, [](TLabel&, PrintState& s) { s.SendBitmaps = true; }, "^LRN\r\n^IDR:*.GRF^FS^PON", false},
    {"ZplUpsideDown", 35, nullptr, [](TLabel& l, PrintState&) { l.PrintDirection = 2; }, "^POI^LH0,0^FS\r\n", false},
    // EPL
    {"Epl", 31, ComposeEplJob, Plain,
     "\r\n\r\nQ400,019\r\nq799\r\nR0,0\r\nWN\r\nS3\r\nD15\r\nZB\nO\r\nJB\r\nN\r\n"
     "[T|abc|0|0,0|1][N|0001|0|0,0|1]P1,1\r\n", true},  // the program counts EPL counters
    // 3 rows of 2 copies: a set of 2, then the row left over once
    {"EplThreeColumns", 32, ComposeEplJob, ThreeColumns, "[N|0003|0|2060,0|3]P1,2\r\nP1,1\r\n", false},
    {"EplContinuousTurnedWithGraphics", 38, nullptr,
     [](TLabel& l, PrintState& s) {
         l.PaperKind = 1;
         l.PrintDirection = 2;
         s.SendBitmaps = true;
     },
     "\r\n\r\nQ400,0\r\nq799\r\nR0,0\r\nWN\r\nGK\"*\"\r\nFK\"*\"\r\nS3\r\nD15\r\nZT\nO\r\nJB\r\n"
     "{T:1:abc}{N:1:0001}\r\nN\r\n", false},
    {"EplReflective", 31, nullptr, [](TLabel& l, PrintState&) { l.PaperKind = 2; }, "\r\n\r\nq799\r\n", false},
    // TSC
    {"Tsc", 24, ComposeTscJob, Plain,
     "SPEED 3.0\r\nDENSITY 15\r\nSET PEEL OFF\r\nDIRECTION 1\r\nGAP 2 mm,0\r\nREFERENCE 0,0\r\n"
     "SET CUTTER OFF\r\nSIZE 100 mm,50 mm\r\nCLS\r\n[T|abc|0|0,0|1][N|0001|1|0,0|1]PRINT 1,1\r\nKILL \"*\"\r\n", true},
    {"TscTwoColumnsSize", 24, nullptr,
     [](TLabel& l, PrintState&) {
         l.Columns = 2;
         l.ColumnGap = 30;
     },
     "SIZE 203 mm,50 mm\r\n", false},
    {"TscThreeColumns", 25, ComposeTscJob, ThreeColumns, "[N|0003|3|2060,0|3]PRINT 1,2\r\nPRINT 1,1\r\n", false},
    {"TscCutEvery", 24, nullptr,
     [](TLabel& l, PrintState&) {
         l.Cutting = 2;
         l.CutEvery = 5;
         l.PaperKind = 1;
         l.PrintDirection = 2;
     },
     "DIRECTION 0\r\nGAP 0,0\r\nREFERENCE 0,0\r\nSET CUTTER 5\r\n", false},
    {"TscCutBatchReflective", 24, nullptr,
     [](TLabel& l, PrintState&) {
         l.Cutting = 1;
         l.PaperKind = 2;
     },
     "DIRECTION 1\r\nREFERENCE 0,0\r\nSET CUTTER BATCH\r\n", false},
    // Sato: (1070 − 1000) = 7 mm from the edge, 56 dots
    {"Sato", 3, ComposeSatoJob, Plain,
     ESC "A" ESC "*X" ESC "Z" ESC "A" ESC "A3H0056V0001" ESC "CS3" ESC "#E15"
     "[T|abc|0|0,0|1][N|0001|1|0,0|1]" ESC "Q1" ESC "Z", true},
    // 7 labels in 3 columns are 3 rows; copies reach a counter's field only
    {"SatoCountsRowsOfColumnsAndSendsNoCopies", 16, ComposeSatoJob,
     [](TLabel& l, PrintState& s) {
         l.WidthMM = 300;
         l.Columns = 3;
         l.ColumnGap = 20;
         l.NoOfCopies = 4;
         s.PrintQuantity = 7;
     },
     // (1070 − 20 − 900) = 150 → 120 dots
     ESC "A3H0120V0001" ESC "CS3" ESC "#E15"
     "[T|abc|0|0,0|1][N|0001|3|0,0|1][T|abc|0|320,0|2][N|0002|3|320,0|2][T|abc|0|640,0|3][N|0003|3|640,0|3]"
     ESC "Q3" ESC "Z", false},
    {"SatoModel23Edge", 23, nullptr, [](TLabel&, PrintState&) {}, ESC "A3H0120V0001", false},
    // 70 at 300 dpi is 83 dots, halved on the CT410 to 41
    {"SatoHalvedOnCt410", 22, nullptr, [](TLabel&, PrintState&) {}, ESC "A3H0041V0001", false},
    {"SatoTurnedUsesHeight", 3, nullptr, [](TLabel& l, PrintState&) { l.PrintDirection = 1; }, ESC "A3H0456V0001", false},
    // Astro-Med (300 dpi): offsets 26.3 and 12.7 mm are 311 and 150 dots
    {"AstroMed", 2, ComposeAstroMedJob, Plain,
     SOH "KW0\r\n" STX "PS3\r\n" STX "PI15\r\n" STX "PO311\r\n" STX "PC150\r\n" STX "LB\r\n" STX "PB1,1,0,N\r\n"
     STX "LL591\r\n[T|abc|0|0,0|1][N|0001|1|0,0|1]" STX "LE\r\n", true},
    {"AstroMedGraphicsAndColumns", 2, ComposeAstroMedJob,
     [](TLabel& l, PrintState& s) {
         ThreeColumns(l, s);
         s.SendBitmaps = true;
     },
     STX "PC150\r\n" SOH "EX\r\n{T:1:abc}{N:1:0001}{T:2:abc}{N:2:0001}{T:3:abc}{N:3:0001}" STX "LB\r\n"
     STX "PB3,2,0,N\r\n", false},
};

// The composer of the case that names none: the one of its model.
const JobCase& WithComposer(JobCase& c)
{
    if (!c.composer) {
        if (c.model == 35) c.composer = ComposeZplJob;
        else if (IsEpl(c.model)) c.composer = ComposeEplJob;
        else if (IsTsc(c.model)) c.composer = ComposeTscJob;
        else if (IsSato(c.model)) c.composer = ComposeSatoJob;
        else c.composer = ComposeAstroMedJob;
    }
    return c;
}

std::vector<JobCase> AllCases()
{
    std::vector<JobCase> cases(std::begin(kCases), std::end(kCases));
    for (JobCase& c : cases)
        WithComposer(c);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, OtherJobTest, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) { return std::string(info.param.name); });

class ZeroQuantityTest : public PrintingTest {};

TEST_F(ZeroQuantityTest, ZplEplTscSendNothingSatoAndAstroMedSendQuantityZero)
{
    state.PrintQuantity = 0;
    for (auto [model, composer] : {std::pair<int, Composer>{35, ComposeZplJob}, {31, ComposeEplJob}, {24, ComposeTscJob}}) {
        UseModel(model);
        EXPECT_TRUE(Compose(composer).isEmpty()) << model;
    }
    UseModel(3);
    EXPECT_TRUE(Compose(ComposeSatoJob).endsWith(ESC "Q0" ESC "Z"));
    UseModel(2);
    EXPECT_TRUE(Compose(ComposeAstroMedJob).contains(STX "PB0,1,0,N\r\n"));
}

// ZPL and TSC fill further columns from further records when the print
// walks the table; Sato never does.
TEST_F(ZeroQuantityTest, ColumnsFromRecords)
{
    for (auto [model, composer] : {std::pair<int, Composer>{35, ComposeZplJob}, {24, ComposeTscJob}, {3, ComposeSatoJob}}) {
        UseModel(model);
        label.Clear();
        label.SetData(Table(QStringList{"NAME"}, {{"r1"}, {"r2"}}));
        ProbeObject* t = AddProbe("T", ObjectRole::Plain, "r1");
        t->Field = "NAME";
        label.Columns = 2;
        state.Mode = RecordMode::AllFromCurrent;
        const QByteArray job = Compose(composer);
        const bool sato = model == 3;
        EXPECT_TRUE(job.contains(sato ? "[T|r1|0|1000,0|2]" : "[T|r2|0|1000,0|2]")) << Visible(job);
        EXPECT_EQ(label.Data()->eof(), !sato) << model;
    }
}

// Every column, the first included, takes the current record's values in
// ZPL, EPL, TSC and Astro-Med jobs; DPL and Sato print the first column as
// the label holds it.
TEST_F(ZeroQuantityTest, FirstColumnFromTheCurrentRecord)
{
    const struct {
        int model;
        Composer composer;
        const char* first;
    } cases[] = {{35, ComposeZplJob, "[T|r2|"}, {31, ComposeEplJob, "[T|r2|"}, {24, ComposeTscJob, "[T|r2|"},
                 {2, ComposeAstroMedJob, "[T|r2|"}, {5, ComposeDplJob, "[T|stored|"}, {3, ComposeSatoJob, "[T|stored|"}};
    for (const auto& c : cases) {
        UseModel(c.model);
        label.Clear();
        label.SetData(Table(QStringList{"NAME"}, {{"r1"}, {"r2"}}));
        label.Data()->next();  // moved on since the label last took its values
        ProbeObject* t = AddProbe("T", ObjectRole::Plain, "stored");
        t->Field = "NAME";
        // A counter bound to a field keeps the value the print stepped it
        // to: the label-by-label loop counts from the record's value.
        ProbeObject* n = AddCounter("N", "7");
        n->Field = "NAME";
        state.Mode = RecordMode::CurrentRecord;
        const QByteArray job = Compose(c.composer);
        EXPECT_TRUE(job.contains(c.first)) << c.model << Visible(job);
        EXPECT_TRUE(job.contains("[N|7|")) << c.model << Visible(job);
    }
}

}  // namespace
