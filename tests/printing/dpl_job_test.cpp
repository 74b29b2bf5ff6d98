#include "core/ini_file.h"
#include "printing/composers.h"
#include "printing_fixture.h"

namespace {

// Header of a 100 × 50 mm label on a CLP 2001 (model 5) with the default
// offsets 26.3 mm and 12.7 mm, die-cut media, speed 3.
#define DPL_HEADER_5 \
    STX "n\r\n" STX "O0104\r\n" STX "f050\r\n" STX "c0000\r\n" STX "e\r\n" STX "M0648\r\n" STX "S3\r\n" \
    STX "L\r" "D11\r\n" "A2\r\n"
#define DPL_TRAILER(q) "C0000\r\n:0001\r\nH15\r\nP3\r\nS3\r\np3\r\nQ" q "\r\n"

class DplJobTest : public PrintingTest {};

TEST_F(DplJobTest, OneColumnJob)
{
    AddProbe("T", ObjectRole::Plain, "abc");
    AddCounter("N", "0001");
    state.PrintQuantity = 5;
    EXPECT_JOB(Compose(ComposeDplJob),
               DPL_HEADER_5 "[T|abc|0|0,0|1][N|0001|1|0,0|1]" DPL_TRAILER("0005") "E\r\n");
}

TEST_F(DplJobTest, ThreeColumnsCountOnPrinterSide)
{
    label.Columns = 3;
    label.ColumnGap = 30;
    label.ColumnYShift = 7;
    label.NoOfCopies = 2;
    AddCounter("N", "0001");
    state.PrintQuantity = 7;
    EXPECT_JOB(Compose(ComposeDplJob),
               DPL_HEADER_5 "[N|0001|3|0,0|1][N|0002|3|1030,7|2][N|0003|3|2060,14|3]" DPL_TRAILER("0003")
               "^02\r\n" "E\r\n");
}

TEST_F(DplJobTest, HexCounterPrintsTheSameTextInEveryColumn)
{
    label.Columns = 2;
    ProbeObject* hex = AddCounter("H", "00FF");
    hex->HexCounter = true;
    const QByteArray job = Compose(ComposeDplJob);
    EXPECT_TRUE(job.contains("[H|00FF|0|0,0|1][H|00FF|0|1000,0|2]")) << Visible(job);
}

TEST_F(DplJobTest, InvisibleObjectsAreNotPrinted)
{
    AddProbe("A", ObjectRole::Plain, "a")->Invisible = true;
    AddProbe("B", ObjectRole::Plain, "b");
    const QByteArray job = Compose(ComposeDplJob);
    EXPECT_FALSE(job.contains("[A|"));
    EXPECT_TRUE(job.contains("[B|b|"));
}

TEST_F(DplJobTest, NothingForZeroLabels)
{
    label.SetData(Table(QStringList{"F"}, {{1}, {2}}));
    state.Mode = RecordMode::AllRecords;
    state.PrintQuantity = 0;
    label.FileName = "/labels/x.tgl";
    AddProbe("T", ObjectRole::Plain, "abc");
    EXPECT_TRUE(Compose(ComposeDplJob).isEmpty());
    EXPECT_EQ(label.Data()->recNo(), 1);
    EXPECT_EQ(state.GraphicsNamePrefix, "$BM$");
}

// Lines of the header that depend on one label property at a time.
struct HeaderCase {
    const char* name;
    int model;
    std::function<void(TLabel&, PrintState&)> setup;
    const char* expected;  // must occur in the job
};

class DplHeaderTest : public DplJobTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(DplHeaderTest, Sends)
{
    const HeaderCase& c = GetParam();
    UseModel(c.model);
    c.setup(label, state);
    const QByteArray job = Compose(ComposeDplJob);
    EXPECT_TRUE(job.contains(c.expected)) << Visible(job) << "\nexpected: " << Visible(c.expected);
}

const HeaderCase kHeaderCases[] = {
    {"OffsetRoundsToHundredthsOfAnInch", 5, [](TLabel& l, PrintState&) { l.OffsetY = 263; }, STX "O0104\r\n"},
    {"MaxLengthFromLength", 5, [](TLabel& l, PrintState&) { l.HeightMM = 1000; }, STX "M1182\r\n"},
    {"MaxLengthOfShortLabel", 5, [](TLabel& l, PrintState&) { l.HeightMM = 100; }, STX "M0648\r\n"},
    {"MaxLengthCapped", 5, [](TLabel& l, PrintState&) { l.HeightMM = 6000; }, STX "M4000\r\n"},
    {"MaxLengthAlongFeedWhenTurned", 5, [](TLabel& l, PrintState&) { l.PrintDirection = 1; }, STX "M1182\r\n"},
    {"MaxLengthFromSettings", 5,
     [](TLabel&, PrintState&) { TIniFile::Program().WriteInteger("Settings", "MaxLabelLength", 1500); },
     STX "M1500\r\n"},
    {"ContinuousMedia", 5, [](TLabel& l, PrintState&) { l.PaperKind = 1; }, STX "c0197\r\n" STX "M0648"},
    {"ReflectiveMark", 5, [](TLabel& l, PrintState&) { l.PaperKind = 2; }, STX "r\r\n" STX "M0648"},
    {"PrintWidthOfModel15", 15,
     [](TLabel& l, PrintState&) {
         l.Columns = 2;
         l.ColumnGap = 27;
     },
     STX ESC "w0809\r\n" STX "S3\r\n"},
    {"FormatCommandOfNewerModels", 7, [](TLabel&, PrintState&) {}, "A2\r\nySWE\r"},
    {"SpeedLetterOfDatamax", 8, [](TLabel& l, PrintState&) { l.PrintSpeed = 4; }, STX "SG\r\n"},
    {"CutterFitted", 26,
     [](TLabel& l, PrintState&) {
         TIniFile::Program().WriteInteger(PrinterModelName(26), "Installed", 1);
         l.Cutting = 1;
     },
     STX "S3\r\n" STX "V1" STX "L\r"},
    {"PeelerFitted", 27,
     [](TLabel&, PrintState&) { TIniFile::Program().WriteInteger(PrinterModelName(27), "Installed", 2); },
     STX "V4" STX "L\r"},
    {"NothingFitted", 30, [](TLabel&, PrintState&) {}, STX "V0" STX "L\r"},
    {"ClearMemoryModel0", 0,
     [](TLabel&, PrintState& s) { s.SendBitmaps = true; }, STX "XB\r\n" STX "qB\r\n" STX "n\r\n"},
    {"ClearMemoryModel9", 9,
     [](TLabel&, PrintState& s) { s.SendBitmaps = true; }, STX "XA\r\n" STX "qA" STX "qB\r\n" "\x01" "D" STX "n\r\n"},
    {"ClearMemoryModel37", 37,
     [](TLabel&, PrintState& s) { s.SendBitmaps = true; }, STX "XA\r\n" STX "qA\r\n" "\x01" "D" STX "n\r\n"},
    {"ClearMemoryModel7", 7,
     [](TLabel&, PrintState& s) { s.SendBitmaps = true; }, STX "XB\r\n" STX "qC\r\n" STX "zC\r\n" STX "n\r\n"},
    {"ClearMemoryNative", 5,
     [](TLabel& l, PrintState& s) {
         s.SendBitmaps = true;
         l.Native = true;
     },
     STX "XA\r\n" STX "qC\r\n" STX "n\r\n"},
    {"KeepMemory", 5,
     [](TLabel&, PrintState& s) {
         s.SendBitmaps = true;
         s.DontClearPrinterMemory = true;
     },
     "\x02" "S3\r\n" STX "L\r"},
    {"CopiesCountBy", 5, [](TLabel& l, PrintState&) { l.NoOfCopies = 12; }, "Q0001\r\n^12\r\nE\r\n"},
    {"CutAfterJob", 5, [](TLabel& l, PrintState&) { l.Cutting = 1; }, "E\r\n" STX "o\r"},
    {"NoCutCountOnModel9", 9, [](TLabel&, PrintState&) {}, "C0000\r\nH15\r\n"},
    {"ColumnOffsetAndCutCount", 5,
     [](TLabel& l, PrintState&) {
         l.ColumnOffset = 100;
         l.CutEvery = 25;
     },
     "C0039\r\n:0025\r\nH15"},
    {"AlternateControlCharacters", 5,
     [](TLabel&, PrintState&) { TThermalPrinter::SetControlCharacters(true); }, "~n\r\n~O0104\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DplHeaderTest, ::testing::ValuesIn(kHeaderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DplJobTest, NoCopiesLineForOneCopy)
{
    label.NoOfCopies = 1;
    EXPECT_FALSE(Compose(ComposeDplJob).contains("^"));
}

TEST_F(DplJobTest, GraphicsNamePrefixFromTheLabelFile)
{
    label.FileName = "c:\\etykiety\\paleta_duza_2024.tgl";
    Compose(ComposeDplJob);
    EXPECT_EQ(state.GraphicsNamePrefix, "paleta_duza_");
    UseModel(1);  // first-generation Citizen: four characters
    Compose(ComposeDplJob);
    EXPECT_EQ(state.GraphicsNamePrefix, "pale");
    label.FileName.clear();  // never saved
    Compose(ComposeDplJob);
    EXPECT_EQ(state.GraphicsNamePrefix, "");
}

TEST_F(DplJobTest, ColumnsZeroPrintsOneAndTheLabelKeepsOne)
{
    label.Columns = 0;
    AddCounter("N", "7");
    state.PrintQuantity = 2;
    const QByteArray job = Compose(ComposeDplJob);
    EXPECT_TRUE(job.contains("[N|7|1|0,0|1]C0000\r\n")) << Visible(job);
    EXPECT_TRUE(job.contains("Q0002\r\n"));
    EXPECT_EQ(label.Columns, 1);
}

// Graphics go down before the format: every visible object in every column,
// each column from its own record; the table returns to where it was.
TEST_F(DplJobTest, GraphicsPrePassWalksTheRecordsOfTheColumns)
{
    UseModel(5);
    label.SetData(Table(QStringList{"NAME"}, {{"r1"}, {"r2"}, {"r3"}}));
    ProbeObject* tt = AddProbe("TT", ObjectRole::TrueType, "r1");
    tt->Field = "NAME";
    label.Columns = 2;
    state.Mode = RecordMode::AllRecords;
    state.SendBitmaps = true;
    state.DontClearPrinterMemory = true;
    const QByteArray job = Compose(ComposeDplJob);
    EXPECT_TRUE(job.contains(STX "S3\r\n{TT:1:r1}{TT:2:r2}" STX "L\r")) << Visible(job);
    // The columns print records 1 and 2, and the job leaves the table after them.
    EXPECT_TRUE(job.contains("[TT|r1|0|0,0|1][TT|r2|0|1000,0|2]")) << Visible(job);
    EXPECT_TRUE(label.Data()->eof() == false && label.Data()->recNo() == 3);
}

TEST_F(DplJobTest, CurrentRecordModeKeepsEveryColumnOnTheRecord)
{
    label.SetData(Table(QStringList{"NAME"}, {{"r1"}, {"r2"}}));
    ProbeObject* t = AddProbe("T", ObjectRole::Plain, "r1");
    t->Field = "NAME";
    label.Columns = 2;
    state.Mode = RecordMode::CurrentRecord;
    const QByteArray job = Compose(ComposeDplJob);
    EXPECT_TRUE(job.contains("[T|r1|0|0,0|1][T|r1|0|1000,0|2]")) << Visible(job);
    EXPECT_EQ(label.Data()->recNo(), 1);
}

TEST_F(DplJobTest, FastDatabaseModeSendsTheFormatOnce)
{
    state.FastDatabasePrinting = true;
    state.FirstFastRecord = true;
    AddProbe("F", ObjectRole::Plain, "x");
    const QByteArray first = Compose(ComposeDplJob);
    EXPECT_JOB(first, DPL_HEADER_5 "[F|x|0|0,0|1]" DPL_TRAILER("0001") "E\r\n");
    EXPECT_FALSE(state.FirstFastRecord);
    EXPECT_JOB(Compose(ComposeDplJob), "[F|x|0|0,0|1]" STX "G\r\n");
    EXPECT_JOB(Compose(ComposeDplJob), "[F|x|0|0,0|1]" STX "G\r\n");
}

}  // namespace

namespace {

// A setting changed between two jobs reaches the next job.
TEST_F(DplJobTest, SettingsChangedBetweenJobsAreRead)
{
    TIniFile::Program().WriteInteger("Settings", "MaxLabelLength", 1500);
    EXPECT_TRUE(Compose(ComposeDplJob).contains(STX "M1500\r\n"));
    TIniFile::Program().WriteInteger("Settings", "MaxLabelLength", 2100);
    EXPECT_TRUE(Compose(ComposeDplJob).contains(STX "M2100\r\n"));
    TIniFile::Program().DeleteKey("Settings", "MaxLabelLength");
    EXPECT_TRUE(Compose(ComposeDplJob).contains(STX "M0648\r\n"));
}

}  // namespace
