// A start-database row printed through the print engine: the label's own
// language, the asked number of labels, one copy, pictures sent.
#include "core/ini_file.h"
#include "model/database_binding.h"
#include "printing/start_database_print.h"
#include "data_sources/data_files.h"
#include "model/label.h"
#include "model/numerator.h"
#include "printer/port_device.h"
#include "printer/thermal_printer.h"
#include "printing/print_interaction.h"
#include "printing/print_state.h"
#include "support/test_env.h"

#include <QDir>

namespace {

// The main window's part: one label already open, captured on a memory port.
class OneLabelWindow : public StartDatabasePrinting {
public:
    using StartDatabasePrinting::StartDatabasePrinting;
    TLabel* label = nullptr;
    QStringList opened;
    std::vector<TLabel*> OpenLabels() override { return {label}; }
    void BringToFront(TLabel*) override {}
    void CloseAllLabels() override {}
    void OpenLabelFile(const QString& path) override { opened << path; }
    TLabel* ActiveLabel() override { return label; }
    QString RecentFile1() override { return QString(); }
};

class StartDatabasePrintTest : public HomeTest {
protected:
    void SetUp() override
    {
        state = PrintState();
        TThermalPrinter::SetControlCharacters(false);
        MakeSqliteTable(home.file(QStringLiteral("towary.dat")), QStringLiteral("towary"), {"KOD TEXT"},
                        {{QStringLiteral("X-1")}, {QStringLiteral("X-2")}});
        WriteFile(home.file(QStringLiteral("zlecenia.txt")), "plik;KOD\r\nc:\\etykiety\\Karton.tgl;X-2\r\n");
        TIniFile ini = TIniFile::Program();
        ini.WriteString(QStringLiteral("DatabaseSettings"), QStringLiteral("StartDatabase"), home.file(QStringLiteral("zlecenia.txt")));
        ini.WriteString(QStringLiteral("DatabaseSettings"), QStringLiteral("StartTable"), QStringLiteral("zlecenia.txt"));
        ini.WriteString(QStringLiteral("DatabaseSettings"), QStringLiteral("StartDatabaseLinkColumn"), QStringLiteral("KOD"));
        ini.WriteString(QStringLiteral("DatabaseSettings"), QStringLiteral("StartDatabaseLabelColumn"), QStringLiteral("plik"));

        label.FileName = QStringLiteral("/etykiety/karton.tgl");
        label.NoOfCopies = 4;
        ASSERT_TRUE(OpenDatabaseFile(label, home.file(QStringLiteral("towary.dat"))));
        auto* text = static_cast<TNumerator*>(label.Add(std::make_unique<TNumerator>(&label)));
        text->ObjectName = QStringLiteral("Kod");
        text->Field = QStringLiteral("KOD");
        text->WidthMM = 200;
        text->HeightMM = 50;
        window.label = &label;
        ASSERT_EQ(start.OpenFromSettings(), StartDatabase::OpenResult::Opened);
        start.Table()->first();
    }

    void UseModel(int model)
    {
        label.Printer = uint8_t(model);
        ThermalPrinter(label).AttachPort(std::make_unique<MemoryPort>(&bytes));
    }

    PrintState state;
    HeadlessPrintInteraction ui;
    ScopedRecordingPrompter prompts;
    TLabel label;
    OneLabelWindow window{state, ui};
    StartDatabase start;
    QByteArray bytes;
};

TEST_F(StartDatabasePrintTest, DplLabelPrintsTheFoundRecordTheAskedNumberOfTimes)
{
    UseModel(5);
    prompts->texts = {QStringLiteral("3")};
    EXPECT_EQ(start.PrintCurrentRow(window), StartDatabase::PrintResult::Printed);
    EXPECT_TRUE(window.opened.isEmpty());
    EXPECT_TRUE(bytes.contains("X-2\r\n")) << bytes.constData();
    EXPECT_FALSE(bytes.contains("X-1"));
    EXPECT_TRUE(bytes.contains("Q0003\r\nE\r\n"));
    EXPECT_EQ(label.NoOfCopies, 1);
    EXPECT_TRUE(state.SendBitmaps);
    EXPECT_FALSE(ThermalPrinter(label).IsOpen());
}

TEST_F(StartDatabasePrintTest, ZplLabelIsNotSentAsDpl)
{
    UseModel(35);
    prompts->texts = {QStringLiteral("2")};
    EXPECT_EQ(start.PrintCurrentRow(window), StartDatabase::PrintResult::Printed);
    EXPECT_TRUE(bytes.contains("^XA")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("X-2"));
    EXPECT_TRUE(bytes.contains("^PQ2"));
    EXPECT_FALSE(bytes.contains("\x02L")) << "no DPL label format";
}

TEST_F(StartDatabasePrintTest, ZeroLabelsSendsNothing)
{
    UseModel(5);
    prompts->texts = {QStringLiteral("0")};
    EXPECT_EQ(start.PrintCurrentRow(window), StartDatabase::PrintResult::Printed);
    EXPECT_TRUE(bytes.isEmpty()) << bytes.constData();
}

}  // namespace
