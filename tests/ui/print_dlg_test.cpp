// The print dialog: what it offers from print to print, the model's
// distances in the settings file, lenient distances, the spin limits and
// whole numbers that are refused with the dialog kept open.
#include "core/catalogue.h"
#include "core/ini_file.h"
#include "data_sources/data_files.h"
#include "editor/designer_print.h"
#include "model/database_binding.h"
#include "model/label.h"
#include "model/print_state.h"
#include "printing/print_engine.h"
#include "support/test_env.h"
#include "ui/dialog_test_support.h"
#include "ui/modal_helper.h"
#include "ui/print/font_download.h"
#include "ui/print/print_dlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

class PrintDlgTest : public HomeTest {
protected:
    ScopedRecordingPrompter prompter;
    RecordedBoxes boxes;
    TIniFile ini = TIniFile::Program();
    TLabel label;
    TPrintDlg dialog;

    template <class W>
    W* Child(const char* name)
    {
        W* w = dialog.findChild<W*>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    QLineEdit* Edit(const char* name) { return Child<QLineEdit>(name); }

    PrintDialogValues Values(int model)
    {
        PrintDialogValues v;
        v.model = model;
        v.headHeat = 3;
        v.printSpeed = 3;
        return v;
    }
    // Runs the dialog with `steps` inside it; true when it closed with OK.
    bool Run(PrintDialogValues& v, const std::function<void()>& steps, bool* stillOpen = nullptr)
    {
        return RunDialog(dialog, steps, [&] { return dialog.Run(label, v); }, stillOpen);
    }
    QString Setting(const QString& section, const char* key) const
    {
        return ini.ReadString(section, QLatin1String(key), QStringLiteral("missing"));
    }
};

TEST_F(PrintDlgTest, TheNumberOfLabelsOfferedIsTheOneLastPrinted)
{
    label.Printer = 5;
    label.Port.Name = home.file(QStringLiteral("job.prn"));
    PrintState state;
    QWidget window;
    DesignerPrintInteraction interaction(&window, nullptr);
    QStringList offered;
    auto print = [&](const char* quantity) {
        OnNextModal([&offered, quantity](QDialog* d) {
            auto* edit = d->findChild<QLineEdit*>(QStringLiteral("QuantityEdit"));
            offered << edit->text();
            edit->setText(QLatin1String(quantity));
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        });
        return EtykietaDrukujClick(label, state, interaction);
    };
    EXPECT_EQ(print("5"), PrintOutcome::Printed);
    EXPECT_EQ(state.PrintQuantity, 5);
    EXPECT_EQ(print("2"), PrintOutcome::Printed);
    EXPECT_EQ(offered, QStringList({QStringLiteral("1"), QStringLiteral("5")}));
    EXPECT_TRUE(QFile::exists(label.Port.Name));
}

TEST_F(PrintDlgTest, DriverModelsKeepTheHeatAndSpeedListsOfThePreviousShow)
{
    PrintDialogValues v = Values(5);
    v.headHeat = 12;
    dialog.Fill(label, v);
    auto* heat = Child<QComboBox>("HeadHeatCBox");
    auto* speed = Child<QComboBox>("PrintSpeedCBox");
    const int heatCount = heat->count();
    const QString speedShown = speed->currentText();
    ASSERT_GT(heatCount, 0);
    EXPECT_EQ(heat->currentText(), QStringLiteral("12"));
    for (int model : {28, 29}) {
        SCOPED_TRACE(model);
        PrintDialogValues driver = Values(model);
        driver.headHeat = 2;
        driver.printSpeed = 7;
        EXPECT_TRUE(Run(driver, [&] { dialog.accept(); }));
        EXPECT_EQ(heat->count(), heatCount);
        EXPECT_EQ(heat->currentText(), QStringLiteral("12"));
        EXPECT_EQ(speed->currentText(), speedShown);
        // Nothing of the kept lists reaches a model that has none.
        EXPECT_EQ(driver.headHeat, 2);
        EXPECT_EQ(driver.printSpeed, 7);
    }
}

TEST_F(PrintDlgTest, CancelLeavesTheSettingsFileAloneAndOkWritesTheModelsDistances)
{
    ini.WriteValues({{"Settings", "Debug", "0"}});
    QFile file(ini.FileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    PrintDialogValues v = Values(5);
    EXPECT_FALSE(Run(v, [&] { dialog.reject(); }));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();

    // Unchanged distances are written all the same.
    const QString section = PrinterModelName(5);
    EXPECT_TRUE(Run(v, [&] { QTest::mouseClick(Child<QPushButton>("OKBtn"), Qt::LeftButton); }));
    EXPECT_EQ(Setting(section, "Installed"), QStringLiteral("0"));
    EXPECT_EQ(Setting(section, "PrintingOffset"), QStringLiteral("0"));
    EXPECT_EQ(Setting(section, "CuttingOffset"), QStringLiteral("missing"));

    // With a cutter the cutter distance goes to its own key.
    ini.WriteValues({{section, "Installed", "1"}, {section, "PrintingOffset", "263"}});
    v.cutterOffset = 150;
    EXPECT_TRUE(Run(v, [&] { dialog.accept(); }));
    EXPECT_EQ(Setting(section, "PrintingOffset"), QStringLiteral("263"));
    EXPECT_EQ(Setting(section, "CuttingOffset"), QStringLiteral("150"));
    EXPECT_EQ(v.offsetY, 263);
    EXPECT_EQ(v.cutterOffset, 150);
}

TEST_F(PrintDlgTest, DistancesAreReadWithEitherDecimalSeparator)
{
    const QString section = PrinterModelName(5);
    for (const char* typed : {"26,5", "26.5", " 26 , 5 "}) {
        SCOPED_TRACE(typed);
        PrintDialogValues v = Values(5);
        EXPECT_TRUE(Run(v, [&] {
            Edit("HeadOffsetEdit")->setText(QLatin1String(typed));
            Edit("ColumnOffsetEdit")->setText(QLatin1String(typed));
            dialog.accept();
        }));
        EXPECT_EQ(v.offsetY, 265);
        EXPECT_EQ(v.columnOffset, 265);
        EXPECT_EQ(Setting(section, "PrintingOffset"), QStringLiteral("265"));
    }
}

TEST_F(PrintDlgTest, WithoutASettingsFileTheFactoryHeadDistanceIsShown)
{
    ASSERT_FALSE(QFile::exists(ini.FileName()));
    struct Case {
        int model;
        const char* shown;
    };
    for (const Case& c : {Case{0, "26.3"}, Case{5, "55.9"}, Case{33, "55.9"}, Case{9, "27.9"}}) {
        SCOPED_TRACE(c.model);
        dialog.Fill(label, Values(c.model));
        EXPECT_EQ(Edit("HeadOffsetEdit")->text().replace(QLatin1Char(','), QLatin1Char('.')), QLatin1String(c.shown));
    }
}

TEST_F(PrintDlgTest, SpinButtonsStepByATenthWithinTheirLimits)
{
    const QString section = PrinterModelName(5);
    ini.WriteValues({{section, "Installed", "1"}});
    struct Case {
        const char *edit, *button;
        const char* before;
        bool up;
        const char* after;
    };
    const Case cases[] = {
        {"HeadOffsetEdit", "HeadOffsetBtn", "26,5", true, "26.6"},
        {"HeadOffsetEdit", "HeadOffsetBtn", "999.9", true, "999.9"},
        {"HeadOffsetEdit", "HeadOffsetBtn", "0.0", false, "-0.1"},  // no lower limit without a printer list
        {"CutterOffsetEdit", "CutterOffsetBtn", "12.7", false, "12.7"},
        {"CutterOffsetEdit", "CutterOffsetBtn", "99.9", true, "99.9"},
        {"ColumnOffsetEdit", "ColumnOffsetBtn", "0.0", false, "0.0"},
        {"ColumnOffsetEdit", "ColumnOffsetBtn", "x", true, "0.1"},
    };
    dialog.Fill(label, Values(5));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edit) + " " + c.before);
        Edit(c.edit)->setText(QLatin1String(c.before));
        auto* spin = Child<QWidget>(c.button);
        QTest::mouseClick(spin->findChild<QToolButton*>(QLatin1String(c.up ? "Up" : "Down")), Qt::LeftButton);
        EXPECT_EQ(Edit(c.edit)->text().replace(QLatin1Char(','), QLatin1Char('.')), QLatin1String(c.after));
    }
    // With the printer list offered and its first printer chosen, the head
    // comes no nearer than 12.7 mm.
    ini.WriteValues({{"Settings", "ChoosePrinterBeforePrint", "1"}});
    dialog.Fill(label, Values(5));
    Edit("HeadOffsetEdit")->setText(QStringLiteral("12.7"));
    QTest::mouseClick(Child<QWidget>("HeadOffsetBtn")->findChild<QToolButton*>(QStringLiteral("Down")), Qt::LeftButton);
    EXPECT_EQ(Edit("HeadOffsetEdit")->text().replace(QLatin1Char(','), QLatin1Char('.')), QStringLiteral("12.7"));
}

TEST_F(PrintDlgTest, AWholeNumberEditWithOtherTextNamesTheFieldAndKeepsTheDialogOpen)
{
    const QString section = PrinterModelName(5);
    ini.WriteValues({{section, "Installed", "1"}});
    struct Case {
        const char* edit;
        const char* named;
    };
    struct Typed {
        const char* text;
        const char* told;  // part of the message
    };
    for (const Case& c : {Case{"QuantityEdit", "Liczba etykiet"}, Case{"CopiesEdit", "Liczba kopii"},
                          Case{"NoOfColumnsEdit", "Liczba kolumn"}, Case{"CutEdit", ""}}) {
        // None or fewer labels, copies or columns print nothing sensible.
        for (const Typed& t : {Typed{"a1", "\"a1\" nie jest liczbą całkowitą"}, Typed{"0", "mniejsza od 1"},
                               Typed{"-3", "mniejsza od 1"}}) {
            SCOPED_TRACE(std::string(c.edit) + " " + t.text);
            boxes.shown.clear();
            ini.DeleteKey(section, QStringLiteral("PrintingOffset"));
            PrintDialogValues v = Values(5);
            v.cutting = 2;
            bool open = false;
            EXPECT_FALSE(Run(v, [&] {
                Edit(c.edit)->setText(QLatin1String(t.text));
                QTest::mouseClick(Child<QPushButton>("OKBtn"), Qt::LeftButton);
            }, &open));
            EXPECT_TRUE(open);
            ASSERT_EQ(boxes.shown.size(), 1u);
            const QString text = boxes.shown[0].text;
            EXPECT_TRUE(text.contains(QString::fromUtf8(t.told))) << text.toStdString();
            EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.named))) << text.toStdString();
            // Nothing was written for a refused dialog.
            EXPECT_EQ(Setting(section, "PrintingOffset"), QStringLiteral("missing"));
        }
    }
}

TEST_F(PrintDlgTest, TheAccessoryDecidesTheCuttingChoiceAndEplHidesTheMediaPage)
{
    const QString section = PrinterModelName(5);
    PrintDialogValues v = Values(5);
    v.cutting = 2;
    v.cutEvery = 4;
    dialog.Fill(label, v);
    EXPECT_FALSE(Child<QGroupBox>("CuttingRGrp")->isEnabled());
    EXPECT_FALSE(Edit("CutterOffsetEdit")->isEnabled());
    EXPECT_TRUE(Run(v, [&] { dialog.accept(); }));
    EXPECT_EQ(v.cutting, 0);

    ini.WriteValues({{section, "Installed", "1"}});
    v.cutting = 2;
    EXPECT_TRUE(Run(v, [&] {
        EXPECT_TRUE(Child<QGroupBox>("CuttingRGrp")->isEnabled());
        EXPECT_EQ(Edit("CutEdit")->text(), QStringLiteral("4"));
        EXPECT_TRUE(Edit("CutEdit")->isEnabled());
        Edit("CutEdit")->setText(QStringLiteral("6"));
        dialog.accept();
    }));
    EXPECT_EQ(v.cutting, 2);
    EXPECT_EQ(v.cutEvery, 6);

    auto* pages = Child<QTabWidget>("PageControl");
    const int offsets = pages->indexOf(Child<QWidget>("TabSheet3"));
    const int trueType = pages->indexOf(Child<QWidget>("TabSheet2"));
    dialog.Fill(label, Values(31));
    EXPECT_FALSE(pages->isTabVisible(offsets));
    EXPECT_FALSE(pages->isTabVisible(trueType));
    dialog.Fill(label, Values(7));
    EXPECT_TRUE(pages->isTabVisible(offsets));
    EXPECT_TRUE(pages->isTabVisible(trueType));
}

TEST_F(PrintDlgTest, TheRecordModeEnablesItsEditsAndIsTakenBack)
{
    PrintDialogValues v = Values(5);
    v.recordMode = RecordMode::CurrentRecord;
    EXPECT_TRUE(Run(v, [&] {
        EXPECT_FALSE(Edit("FromEdit")->isEnabled());
        QTest::mouseClick(Child<QWidget>("PrintRangeRBtn"), Qt::LeftButton);
        EXPECT_TRUE(Edit("FromEdit")->isEnabled());
        EXPECT_FALSE(Edit("RangeQtyEdit")->isEnabled());
        Edit("FromEdit")->setText(QStringLiteral("3"));
        Edit("ToEdit")->setText(QStringLiteral("7"));
        dialog.accept();
    }));
    EXPECT_EQ(v.recordMode, RecordMode::Range);
    EXPECT_EQ(v.rangeFrom, 3);
    EXPECT_EQ(v.rangeTo, 7);
}

TEST_F(PrintDlgTest, TheChosenPrinterOfTheTableBecomesTheLabelsPrinter)
{
    ini.WriteValues({{"Settings", "ChoosePrinterBeforePrint", "1"},
                     {"Settings", "DefaultPrinter", "Printer2"},
                     {"Printer1", "Name", "Magazyn"},
                     {"Printer2", "Name", "Biuro"},
                     {"Printer2", "Model", PrinterModelName(35)},
                     {"Printer2", "Port", "/tmp/biuro.prn"},
                     {"Printer2", "CutterPeeler", "2"},
                     {"Printer2", "PrintingOffset", "300"}});
    PrintDialogValues v = Values(5);
    EXPECT_TRUE(Run(v, [&] {
        auto* printers = Child<QComboBox>("PrinterCBox");
        EXPECT_TRUE(printers->isVisibleTo(&dialog));
        EXPECT_EQ(printers->count(), 2);
        EXPECT_EQ(printers->currentText(), QStringLiteral("Biuro"));
        dialog.accept();
    }));
    EXPECT_EQ(v.offsetY, 300);
    EXPECT_EQ(v.cutterOffset, 686);  // the table's factory peeling distance
    EXPECT_EQ(label.Printer, 35);
    EXPECT_EQ(label.Port.Name, QStringLiteral("/tmp/biuro.prn"));
}

// The quantity field is picked in the field chooser of the label's table,
// which opens on the current field; Cancel, or OK with no field picked,
// keeps the field there was.
TEST_F(PrintDlgTest, TheQuantityFieldIsChosenInTheFieldChooser)
{
    const QString table = home.file(QStringLiteral("towary.dat"));
    MakeSqliteTable(table, QStringLiteral("towary"), {"NAZWA TEXT", "ILE TEXT", "KOD TEXT"}, {{"a", "2", "1"}});
    ASSERT_TRUE(OpenDatabaseFile(label, table));
    PrintDialogValues v = Values(5);
    v.quantityFromDatabase = true;
    v.quantityField = QStringLiteral("KOD");
    QStringList offered, current;
    const auto choose = [&](const char* pick, const char* button) {
        OnNextModal([&, pick, button](QDialog* chooser) {
            EXPECT_EQ(chooser->objectName(), QStringLiteral("DatabaseDlg"));
            auto* fields = chooser->findChild<QComboBox*>(QStringLiteral("FieldsCBox"));
            offered.clear();
            for (int i = 0; i < fields->count(); ++i)
                offered << fields->itemText(i);
            current << fields->currentText();
            fields->setCurrentIndex(fields->findText(QLatin1String(pick)));
            QTest::mouseClick(chooser->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
        });
        QTest::mouseClick(Child<QPushButton>("FieldBtn"), Qt::LeftButton);
        return Child<QLabel>("FieldLbl")->text();
    };
    QStringList shown;
    EXPECT_TRUE(Run(v, [&] {
        EXPECT_TRUE(Child<QCheckBox>("QuantityFromDatabase")->isEnabled());
        shown << choose("ILE", "OKBtn") << choose("NAZWA", "CancelBtn") << choose("", "OKBtn");
        dialog.accept();
    }));
    EXPECT_EQ(offered, (QStringList{"ILE", "KOD", "NAZWA"}));
    EXPECT_EQ(current, (QStringList{"KOD", "ILE", "ILE"}));
    EXPECT_EQ(shown, (QStringList{"ILE", "ILE", "ILE"}));
    EXPECT_EQ(v.quantityField, QStringLiteral("ILE"));
    EXPECT_TRUE(prompter->prompts.empty()) << "no list of the prompter is shown";
}

TEST_F(PrintDlgTest, ClearMemoryGoesToTheLabelsPort)
{
    struct Case {
        int model;
        QByteArray sent;
    };
    for (const Case& c : {Case{2, QByteArray("\x01" "EC\r\n")}, Case{35, QByteArray("^XA\r\n^IDR:*.*^FS\r\n^XZ\r\n")}}) {
        SCOPED_TRACE(c.model);
        label.Printer = uint8_t(c.model);
        label.Port.Name = home.file(QStringLiteral("clear%1.prn").arg(c.model));
        dialog.Fill(label, Values(c.model));
        QTest::mouseClick(Child<QPushButton>("ClearMemoryBtn"), Qt::LeftButton);
        QFile file(label.Port.Name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.sent);
    }
}

TEST_F(PrintDlgTest, TheProgramWideHeatAndSpeedAreOffered)
{
    ini.WriteValues({{"Settings", "GlobalHeat", "1"},
                     {"Settings", "GlobalHeatValue", "4"},
                     {"Settings", "GlobalSpeed", "1"},
                     {"Settings", "GlobalSpeedValue", "2"}});
    PrintDialogValues v = Values(5);
    v.headHeat = 10;
    v.printSpeed = 4;
    EXPECT_TRUE(Run(v, [&] {
        EXPECT_EQ(Child<QComboBox>("HeadHeatCBox")->currentText(), QStringLiteral("4"));
        dialog.accept();
    }));
    EXPECT_EQ(v.headHeat, 4);
    EXPECT_EQ(v.printSpeed, 2);
}

TEST(FontDownload, TheHeaderNamesTheStorageAndTheSizeAndALargeFileIsCut)
{
    const FontDownload small = MakeFontDownload(QByteArray(26, 'x'), 2);
    EXPECT_EQ(small.header, QByteArray("\x02iDT99Arial\r0000001A"));
    EXPECT_EQ(small.font.size(), 26);
    const FontDownload large = MakeFontDownload(QByteArray(250000, 'y'), 1);
    EXPECT_EQ(large.header, QByteArray("\x02iBT99Arial\r00030D40"));
    EXPECT_EQ(large.font.size(), 200000);
    EXPECT_EQ(MakeFontDownload(QByteArray(), 0).header, QByteArray("\x02iAT99Arial\r00000000"));
}

}  // namespace
