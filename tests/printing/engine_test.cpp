#include "core/ini_file.h"
#include "model/check_letters.h"
#include "engine_fixture.h"
#include "printing/print_log.h"
#include "settings/lang_resource.h"

namespace {

// ---- counters after a job ---------------------------------------------------

struct LanguageCase {
    const char* name;
    int model;
    const char* jobMark;  // occurs once in every job of the language
    // The kept counter's value in each job of 10 labels in copies of 3.
    QStringList keptJobs;
};

const LanguageCase kLanguages[] = {
    {"Dpl", 5, "E\r\n", {"0001"}},
    {"AstroMed", 2, "LE\r\n", {"0001"}},
    {"Zpl", 35, "^XZ", {"0001"}},
    // The program counts EPL counters: a job per distinct label.
    {"Epl", 31, "\r\nN\r\n", {"0001", "0002", "0003", "0004"}},
    // Three sets of three copies, then one label: the second job starts
    // the printer's counter again.
    {"Tsc", 24, "KILL", {"0001", "0004"}},
    {"Sato", 3, ESC "*X", {"0001"}},
};

class CountersAfterJobTest : public EngineTest, public ::testing::WithParamInterface<LanguageCase> {};

// 10 labels in runs of 3 identical copies print 0001 to 0004, the last
// once; kept counters go on from 0005, the others start again at 0001.
TEST_P(CountersAfterJobTest, KeptCountersFollowThePrinter)
{
    UseModel(GetParam().model);
    ProbeObject* kept = AddCounter("Kept", "0001");
    kept->SaveValue = true;
    ProbeObject* reset = AddCounter("Fresh", "0001");
    EXPECT_EQ(Print([](PrintDialogValues& v) {
                  v.quantity = 10;
                  v.copies = 3;
              }),
              PrintOutcome::Printed);
    EXPECT_EQ(kept->GetText(), "0005");
    EXPECT_EQ(reset->GetText(), "0001");
    EXPECT_EQ(Printed("Kept"), GetParam().keptJobs);
    EXPECT_FALSE(ThermalPrinter(label).IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Languages, CountersAfterJobTest, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- label by label ------------------------------------------------------------

class HostSideLoopTest : public EngineTest, public ::testing::WithParamInterface<LanguageCase> {};

// A hexadecimal counter cannot be counted by the printer: one job per
// distinct label, each with its copies, and the counter back at its start.
TEST_P(HostSideLoopTest, HexCounterPrintsOneJobPerDistinctLabel)
{
    UseModel(GetParam().model);
    ProbeObject* hex = AddCounter("H", "00FE");
    hex->HexCounter = true;
    ProbeObject* kept = AddCounter("K", "0001");
    kept->SaveValue = true;
    Print([](PrintDialogValues& v) {
        v.quantity = 10;
        v.copies = 3;
    });
    EXPECT_EQ(Printed("H"), (QStringList{"00FE", "00FF", "0100", "0101"}));
    EXPECT_EQ(bytes.count(GetParam().jobMark), 4);
    EXPECT_EQ(hex->GetText(), "00FE");
    EXPECT_EQ(kept->GetText(), "0005");  // stepped once per pass, kept
    EXPECT_EQ(state.PrintQuantity, 10);
    EXPECT_EQ(label.NoOfCopies, 3);
}

INSTANTIATE_TEST_SUITE_P(Languages, HostSideLoopTest, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostSideLoopTest, EachPassPrintsTheCopiesOfOneLabel)
{
    UseModel(5);
    AddCounter("H", "0A")->HexCounter = true;
    Print([](PrintDialogValues& v) {
        v.quantity = 10;
        v.copies = 3;
    });
    // 10 labels: three passes of 3 copies and the tenth label alone.
    EXPECT_EQ(bytes.count("Q0003\r\n^03\r\nE\r\n"), 3);
    EXPECT_EQ(bytes.count("Q0001\r\n^03\r\nE\r\n"), 1);
}

// In two columns every label has its own value, and a check-letter
// counter's letters fit the value of its column.
TEST_F(HostSideLoopTest, CheckLetterCounterInColumns)
{
    AddCounter("LG", "612AB00001");
    Print([](PrintDialogValues& v) {
        v.quantity = 4;
        v.columns = 2;
    });
    const QStringList printed = Printed("LG");
    ASSERT_EQ(printed.size(), 4);
    EXPECT_EQ(printed[0], "612AB00001");
    for (int i = 1; i < 4; ++i) {
        EXPECT_TRUE(printed[i].endsWith(QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0')))) << printed[i].toStdString();
        EXPECT_EQ(printed[i], WithCheckLetters(printed[i]));
    }
}

TEST_F(HostSideLoopTest, GraphicsGoWithTheFirstPassOfACheckLetterLabel)
{
    AddCounter("LG", "612AB00001");  // a check-letter counter by its name
    AddProbe("P", ObjectRole::Plain);
    Print([](PrintDialogValues& v) {
        v.quantity = 2;
        v.sendBitmaps = true;
    });
    EXPECT_EQ(bytes.count("{P:1:}"), 1);
    EXPECT_EQ(Printed("LG").size(), 2);
    EXPECT_TRUE(state.SendBitmaps);
}

// ---- the record loop ----------------------------------------------------------

struct RecordCase {
    const char* name;
    RecordMode mode;
    int current;  // 0-based record made current before printing
    int from, to, count, columns;
    std::vector<QStringList> labels;  // the records of each label
};

const RecordCase kRecordCases[] = {
    {"All", RecordMode::AllRecords, 2, 1, 1, 1, 1, {{"r1"}, {"r2"}, {"r3"}, {"r4"}, {"r5"}}},
    {"AllFromCurrent", RecordMode::AllFromCurrent, 2, 1, 1, 1, 1, {{"r3"}, {"r4"}, {"r5"}}},
    {"Range", RecordMode::Range, 0, 2, 4, 1, 1, {{"r2"}, {"r3"}, {"r4"}}},
    {"RangeBackwards", RecordMode::Range, 0, 4, 2, 1, 1, {}},
    {"RangeBeyondTheEnd", RecordMode::Range, 0, 7, 9, 1, 1, {}},
    {"CountFromCurrent", RecordMode::FromCurrentCount, 1, 1, 1, 3, 1, {{"r2"}, {"r3"}, {"r4"}}},
    {"CountOfOne", RecordMode::FromCurrentCount, 1, 1, 1, 1, 1, {{"r2"}}},
    {"TwoColumns", RecordMode::AllRecords, 0, 1, 1, 1, 2, {{"r1", "r2"}, {"r3", "r4"}, {"r5"}}},
    {"TwoColumnsRangeEndsInARow", RecordMode::Range, 0, 1, 3, 1, 2, {{"r1", "r2"}, {"r3"}}},
    {"TwoColumnsCount", RecordMode::FromCurrentCount, 0, 1, 1, 3, 2, {{"r1", "r2"}, {"r3"}}},
};

class RecordLoopTest : public EngineTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(RecordLoopTest, PrintsTheRecordsOfTheMode)
{
    const RecordCase& c = GetParam();
    BindToRecords(5);
    label.Data()->gotoBookmark(c.current);
    EXPECT_EQ(Print([&c](PrintDialogValues& v) {
                  v.recordMode = c.mode;
                  v.rangeFrom = c.from;
                  v.rangeTo = c.to;
                  v.rangeCount = c.count;
                  v.columns = c.columns;
                  v.quantity = 99;  // not used by the record loop
              }),
              PrintOutcome::Printed);
    QStringList expected;
    for (const QStringList& l : c.labels)
        expected += l;
    EXPECT_EQ(Printed("T"), expected);
    EXPECT_EQ(bytes.count("Q0001\r\nE\r\n"), int(c.labels.size())) << Visible(bytes);
    EXPECT_FALSE(ThermalPrinter(label).IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Modes, RecordLoopTest, ::testing::ValuesIn(kRecordCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A record asking for no labels is passed over; one whose quantity is not
// a number stops the print there, and the operator is told which.
TEST_F(EngineTest, QuantityFromTheRecordAndRecordsWithoutLabelsPassedOver)
{
    label.SetData(Table({"NAME", "QTY"}, {{"a", 2}, {"b", 0}, {"c", "x"}, {"d", 3}}));
    label.FullDatabaseName = "/data/t.dat";
    AddProbe("T", ObjectRole::Plain)->Field = "NAME";
    const PrintOutcome outcome = Print([](PrintDialogValues& v) {
        v.recordMode = RecordMode::AllRecords;
        v.quantityFromDatabase = true;
        v.quantityField = "QTY";
    });
    EXPECT_EQ(outcome, PrintOutcome::Failed);
    EXPECT_EQ(Printed("T"), (QStringList{"a"}));
    EXPECT_TRUE(bytes.contains("Q0002\r\nE\r\n"));
    EXPECT_FALSE(bytes.contains("Q0003\r\nE\r\n"));
    ASSERT_FALSE(prompts->prompts.empty());
    EXPECT_EQ(prompts->prompts.back().text,
              QStringLiteral("record 3: the quantity field QTY holds \"x\", which is not a number; "
                             "the print stops at this record"));
}

// Every path speaks the label's own language, also the record loop.
TEST_F(EngineTest, RecordLoopUsesTheLabelsOwnLanguage)
{
    for (auto [model, mark] : {std::pair<int, const char*>{3, ESC "Q1" ESC "Z"}, {24, "PRINT 1,1"}, {2, STX "LE\r\n"}}) {
        UseModel(model);
        label.Clear();
        BindToRecords(3);
        Print([](PrintDialogValues& v) { v.recordMode = RecordMode::AllRecords; });
        EXPECT_EQ(Printed("T"), (QStringList{"r1", "r2", "r3"})) << model;
        EXPECT_EQ(bytes.count(mark), 3) << model;
    }
}

TEST_F(EngineTest, FastDatabaseJobSendsTheFormatWithTheFirstRecordOnly)
{
    state.FastDatabasePrinting = true;
    BindToRecords(3);
    Print([](PrintDialogValues& v) { v.recordMode = RecordMode::AllRecords; });
    EXPECT_EQ(bytes.count(STX "L\r"), 1);
    EXPECT_TRUE(bytes.endsWith("E\r\n[T|r2|0|0,0|1]" STX "G\r\n[T|r3|0|0,0|1]" STX "G\r\n")) << Visible(bytes);
}

// ---- chosen records and the single job -----------------------------------------

TEST_F(EngineTest, ChosenRecordsInSelectionOrder)
{
    BindToRecords(5);
    ui.selected = {3, 0};
    Print([](PrintDialogValues& v) {
        v.recordMode = RecordMode::ChosenRecords;
        v.quantity = 2;
        v.columns = 2;
    });
    // Both columns of a chosen row show that row.
    EXPECT_EQ(Printed("T"), (QStringList{"r4", "r4", "r1", "r1"}));
    EXPECT_EQ(bytes.count("Q0001\r\nE\r\n"), 2);
}

TEST_F(EngineTest, ChosenRecordsWithNothingSelectedPrintsNothing)
{
    BindToRecords(5);
    EXPECT_EQ(Print([](PrintDialogValues& v) { v.recordMode = RecordMode::ChosenRecords; }), PrintOutcome::Printed);
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_TRUE(prompts->prompts.empty());
}

TEST_F(EngineTest, SingleJobOfTheCurrentRecord)
{
    BindToRecords(3);
    label.Data()->gotoBookmark(1);
    Print([](PrintDialogValues& v) {
        v.quantity = 4;
        v.columns = 2;
    });
    EXPECT_EQ(Printed("T"), (QStringList{"r2", "r2"}));
    EXPECT_TRUE(bytes.contains("Q0002\r\nE\r\n"));
    EXPECT_EQ(label.Data()->recNo(), 2);
}

TEST_F(EngineTest, ColumnsZeroPrintsOneColumnAndKeepsOne)
{
    AddProbe("T", ObjectRole::Plain, "x");
    Print([](PrintDialogValues& v) {
        v.columns = 0;
        v.quantity = 3;
    });
    EXPECT_EQ(Printed("T"), QStringList{"x"});
    EXPECT_TRUE(bytes.contains("Q0003\r\n"));
    EXPECT_EQ(label.Columns, 1);
}

// ---- before the job ---------------------------------------------------------------

TEST_F(EngineTest, DialogSettingsReachTheLabel)
{
    AddProbe("T", ObjectRole::Plain, "x");
    Print([](PrintDialogValues& v) { v.quantity = 5; });
    EXPECT_FALSE(label.Modified);  // the number of labels is not the label's
    EXPECT_EQ(state.DialogQuantity, 5);
    Print([](PrintDialogValues& v) {
        EXPECT_EQ(v.quantity, 5);  // offered again
        v.headHeat = 20;
        v.cutting = 1;
        v.cutEvery = 7;
    });
    EXPECT_TRUE(label.Modified);
    EXPECT_EQ(label.HeadHeat, 20);
    EXPECT_EQ(label.CutEvery, 9999);
    EXPECT_TRUE(bytes.contains("H20\r\n"));
    EXPECT_TRUE(bytes.contains(":9999\r\n"));
}

TEST_F(EngineTest, CancelledDialogPrintsAndChangesNothing)
{
    AddProbe("T", ObjectRole::Plain, "x");
    ui.dialog = [](PrintDialogValues& v) {
        v.headHeat = 3;
        return false;
    };
    Capture();
    EXPECT_EQ(EtykietaDrukujClick(label, state, ui), PrintOutcome::Cancelled);
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_EQ(label.HeadHeat, 15);
}

TEST_F(EngineTest, SpoolerPortWithoutAQueueIsRefused)
{
    ThermalPrinter(label).SetPort("NoSuchQueueHere");
    AddProbe("T", ObjectRole::Plain, "x");
    EXPECT_EQ(Print([](PrintDialogValues& v) { v.headHeat = 3; }), PrintOutcome::Refused);
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_EQ(label.HeadHeat, 15);
    ASSERT_EQ(prompts->prompts.size(), 1u);
    EXPECT_EQ(prompts->prompts[0].caption, WarningCaption());
    EXPECT_EQ(prompts->prompts[0].text, GetLangText("strUSBPrinterNotFound") + "!");
}

TEST_F(EngineTest, ProgramWideVariable)
{
    TIniFile::Program().WriteString("ZmienneGlobalne", "Nazwa", "zmienna");
    TIniFile::Program().WriteString("ZmienneGlobalne", "Wartosc", "PARTIA 7");
    AddProbe("Zmienna", ObjectRole::Plain, "old");
    AddProbe("Other", ObjectRole::Plain, "keep");
    Print();
    EXPECT_EQ(Printed("Zmienna"), QStringList{"PARTIA 7"});
    EXPECT_EQ(Printed("Other"), QStringList{"keep"});
}

// ---- stop and failure ----------------------------------------------------------

TEST_F(EngineTest, StopRequestEndsTheRecordLoopBetweenLabels)
{
    ProbeObject* t = BindToRecords(5);
    t->onEmit = [this](const ObjectCall& call) {
        if (call.text == "r2")
            state.StopRequested = true;
    };
    EXPECT_EQ(Print([](PrintDialogValues& v) { v.recordMode = RecordMode::AllRecords; }), PrintOutcome::Stopped);
    EXPECT_EQ(Printed("T"), (QStringList{"r1", "r2"}));
    EXPECT_TRUE(bytes.endsWith("E\r\n"));  // the label in progress is complete
    EXPECT_FALSE(ThermalPrinter(label).IsOpen());
}

TEST_F(EngineTest, StopRequestEndsTheHostSideLoopWithCountersRestored)
{
    ProbeObject* hex = AddCounter("H", "01");
    hex->HexCounter = true;
    hex->onEmit = [this](const ObjectCall& call) {
        if (call.text == "02")
            state.StopRequested = true;
    };
    EXPECT_EQ(Print([](PrintDialogValues& v) { v.quantity = 10; }), PrintOutcome::Stopped);
    EXPECT_EQ(Printed("H"), (QStringList{"01", "02"}));
    EXPECT_EQ(hex->GetText(), "01");
    EXPECT_FALSE(ThermalPrinter(label).IsOpen());
}

TEST_F(EngineTest, FailureIsReportedAndThePortClosed)
{
    ProbeObject* t = BindToRecords(3);
    t->onEmit = [](const ObjectCall& call) {
        if (call.text == "r2")
            throw TagoraError("Błąd odczytu tabeli");
    };
    EXPECT_EQ(Print([](PrintDialogValues& v) { v.recordMode = RecordMode::AllRecords; }), PrintOutcome::Failed);
    ASSERT_EQ(prompts->prompts.size(), 1u);
    EXPECT_EQ(prompts->prompts[0].caption, ErrorCaption());
    EXPECT_EQ(prompts->prompts[0].text, "Błąd odczytu tabeli");
    EXPECT_FALSE(ThermalPrinter(label).IsOpen());
}

TEST_F(EngineTest, FailureInAHostSideLoopPutsTheCountersBack)
{
    ProbeObject* hex = AddCounter("H", "01");
    hex->HexCounter = true;
    hex->onEmit = [](const ObjectCall& call) {
        if (call.text == "03")
            throw TagoraError("x");
    };
    EXPECT_EQ(Print([](PrintDialogValues& v) { v.quantity = 5; }), PrintOutcome::Failed);
    EXPECT_EQ(hex->GetText(), "01");
    EXPECT_EQ(state.PrintQuantity, 5);
}

// ---- print log -------------------------------------------------------------------

TEST_F(EngineTest, LogLineAfterEveryDplJob)
{
    const QString path = home.file("druk.log");
    label.FileName = "c:\\x\\p1.tgl";
    ProbeObject* t = AddProbe("T", ObjectRole::Plain, "ABC");
    t->ID = 4;
    TPrintLogSettings& log = label.SaveToLog;
    log.Active = true;
    log.Filename = "\"" + path + "\"";
    log.DelimitingChar = "\"";
    log.Elements = {{logLabelName, {}}, {4, {}}, {logQuantity, {}}};
    Print([](PrintDialogValues& v) { v.quantity = 25; });
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "\"p1.tgl\";\"ABC\";\"25\"\r\n");
}

TEST_F(EngineTest, LogLineOfEachRecordAndNoneForOtherLanguages)
{
    const QString path = home.file("druk.log");
    ProbeObject* t = BindToRecords(2);
    t->ID = 1;
    label.SaveToLog.Active = true;
    label.SaveToLog.Filename = path;
    label.SaveToLog.Elements = {{1, {}}, {99, {}}, {logCopies, {}}, {logColumns, {}}};
    Print([](PrintDialogValues& v) { v.recordMode = RecordMode::AllRecords; });
    UseModel(35);
    Print([](PrintDialogValues& v) { v.recordMode = RecordMode::AllRecords; });
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // An element whose object is gone keeps its place empty.
    EXPECT_EQ(file.readAll(), "r1;;1;1\r\nr2;;1;1\r\n");
}

TEST(PrintLogLine, EmptyElementListIsABareLineEnd)
{
    TLabel label;
    EXPECT_EQ(LogLine(label, PrintState()), "\r\n");
}

TEST(PrintLogLine, GlobalFileFromTheSettings)
{
    ScopedProgramHome home;
    TLabel label;
    label.SaveToLog.UseGlobalFilename = true;
    label.SaveToLog.Elements = {{logQuantity, {}}};
    TIniFile::Program().WriteString("SavingToLog", "Filename", "'" + home.file("g.log") + "'");
    PrintState state;
    state.PrintQuantity = 7;
    WriteLogLine(label, state);
    WriteLogLine(label, state);
    QFile file(home.file("g.log"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "7\r\n7\r\n");
}

}  // namespace

namespace {

// The label's own port, opened and closed by the print: the file holds the
// same jobs the memory port saw, written through the gathered writes.
TEST_F(EngineTest, JobsReachTheLabelsFilePort)
{
    BindToRecords(3);
    AddCounter("N", "0001")->SaveValue = true;
    auto allRecords = [](PrintDialogValues& v) {
        v.recordMode = RecordMode::AllRecords;
        return true;
    };
    ui.dialog = allRecords;
    Capture();
    ASSERT_EQ(EtykietaDrukujClick(label, state, ui), PrintOutcome::Printed);
    const QByteArray inMemory = bytes;

    label.Objects().back()->SetText("0001");
    const QString path = home.file("wydruk.prn");
    ThermalPrinter(label).SetPort(path);
    ASSERT_EQ(EtykietaDrukujClick(label, state, ui), PrintOutcome::Printed);
    EXPECT_FALSE(ThermalPrinter(label).IsOpen());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(Visible(file.readAll()), Visible(inMemory));
    EXPECT_EQ(label.Objects().back()->GetText(), "0004");
}

}  // namespace

namespace {

TEST(StartupPrintSettings, FromTheSettingsFile)
{
    ScopedProgramHome home;
    PrintState state;
    ReadStartupPrintSettings(state);
    EXPECT_FALSE(state.FastDatabasePrinting);
    EXPECT_EQ(state.Cutting, 0);
    EXPECT_EQ(state.CutEvery, 1);
    TIniFile::Program().WriteBool("Settings", "FastDatabasePrinting", true);
    TIniFile::Program().WriteInteger("Label", "Cutting", 2);
    TIniFile::Program().WriteInteger("Label", "CutNumber", 25);
    ReadStartupPrintSettings(state);
    EXPECT_TRUE(state.FastDatabasePrinting);
    EXPECT_EQ(state.Cutting, 2);
    EXPECT_EQ(state.CutEvery, 25);
}

}  // namespace

namespace {

// ---- progress --------------------------------------------------------------------

// What a window would show: every (done, total) the print reported.
class ProgressRecorder : public HeadlessPrintInteraction {
public:
    std::vector<std::pair<int64_t, int64_t>> seen;
    std::function<void(int64_t)> onProgress;
    void Progress(int64_t done, int64_t total) override
    {
        seen.emplace_back(done, total);
        if (onProgress)
            onProgress(done);
    }
};

class ProgressTest : public EngineTest {
protected:
    ProgressRecorder recorder;
    PrintOutcome PrintWith(std::function<void(PrintDialogValues&)> dialog)
    {
        recorder.dialog = [dialog](PrintDialogValues& v) {
            dialog(v);
            return true;
        };
        Capture();
        return EtykietaDrukujClick(label, state, recorder);
    }
    using Steps = std::vector<std::pair<int64_t, int64_t>>;
};

TEST_F(ProgressTest, RecordLoopsReportRecordsOfTheirTotal)
{
    BindToRecords(4);
    EXPECT_EQ(PrintWith([](PrintDialogValues& v) { v.recordMode = RecordMode::AllRecords; }), PrintOutcome::Printed);
    EXPECT_EQ(recorder.seen, (Steps{{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}}));

    recorder.seen.clear();
    EXPECT_EQ(PrintWith([](PrintDialogValues& v) {
                  v.recordMode = RecordMode::Range;
                  v.rangeFrom = 2;
                  v.rangeTo = 3;
              }),
              PrintOutcome::Printed);
    EXPECT_EQ(recorder.seen, (Steps{{0, 2}, {1, 2}, {2, 2}}));
    EXPECT_EQ(state.Progress, nullptr);  // only while the print runs

    recorder.seen.clear();
    recorder.selected = {label.Data()->bookmark()};
    EXPECT_EQ(PrintWith([](PrintDialogValues& v) { v.recordMode = RecordMode::ChosenRecords; }), PrintOutcome::Printed);
    EXPECT_EQ(recorder.seen, (Steps{{0, 1}, {1, 1}}));
}

TEST_F(ProgressTest, LabelByLabelReportsLabelsAndAStopFromTheWindowEndsIt)
{
    ProbeObject* hex = AddCounter("H", "01");
    hex->HexCounter = true;
    EXPECT_EQ(PrintWith([](PrintDialogValues& v) {
                  v.quantity = 5;
                  v.copies = 2;
              }),
              PrintOutcome::Printed);
    EXPECT_EQ(recorder.seen, (Steps{{2, 5}, {4, 5}, {5, 5}}));

    // The window's Cancel while the labels go out.
    recorder.seen.clear();
    recorder.onProgress = [this](int64_t done) {
        if (done == 2)
            state.StopRequested = true;
    };
    EXPECT_EQ(PrintWith([](PrintDialogValues& v) {
                  v.quantity = 5;
                  v.copies = 1;
              }),
              PrintOutcome::Stopped);
    EXPECT_EQ(recorder.seen, (Steps{{1, 5}, {2, 5}}));
    EXPECT_EQ(Printed("H").size(), 2);
}

}  // namespace
