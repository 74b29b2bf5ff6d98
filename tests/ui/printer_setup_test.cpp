// Printer setup, serial transmission and the two-printer table: defaults by
// printer type, lenient distances, speeds by model, and the keys written.
#include "core/catalogue.h"
#include "core/ini_file.h"
#include "editor/main_form.h"
#include "editor/mdi_child.h"
#include "model/label.h"
#include "support/test_env.h"
#include "ui/modal_helper.h"
#include "ui/setup/printer_setup_dlg.h"
#include "ui/setup/printers_setup_form.h"
#include "ui/setup/transmission_setup_dlg.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUndoStack>

namespace {

template <class W>
W* ChildOf(QWidget* parent, const char* name)
{
    W* w = parent->findChild<W*>(QLatin1String(name));
    EXPECT_TRUE(w) << name;
    return w;
}

const QStringList kPorts = {QStringLiteral("COM1:"), QStringLiteral("COM2:"), QStringLiteral("LPT1:"),
                            QStringLiteral("FILE:"), QStringLiteral("biuro")};

QStringList Distances(QWidget* dialog)
{
    QStringList shown;
    for (const char* name : {"PrintingOffsetEdit", "CuttingOffsetEdit", "PeelingOffsetEdit", "TearingOffsetEdit"})
        shown << ChildOf<QLineEdit>(dialog, name)->text();
    return shown;
}

class PrinterSetupTest : public HomeTest {
protected:
    ScopedRecordingPrompter prompter;
    TIniFile ini = TIniFile::Program();
    TLabel label;
    TPrinterSetupDlg dialog;

    void Fill(int type, bool native = false)
    {
        label.Printer = uint8_t(type);
        label.Native = native;
        dialog.Fill(label, &kPorts);
    }
};

TEST_F(PrinterSetupTest, MissingDistancesShowTheTypeDefaultsAndRestoreBringsThemBack)
{
    struct Case {
        int type;
        bool native;
        const char* shown;
    };
    const Case cases[] = {
        {0, false, "26.3 56.0 35.0 40.0"}, {1, true, "26.3 56.0 35.0 40.0"},  {8, false, "27.9 56.0 35.0 40.0"},
        {37, false, "27.9 56.0 35.0 40.0"}, {2, false, "0.0 0.0 0.0 0.0"},    {24, false, "0.0 0.0 0.0 0.0"},
        {5, true, "55.9 86.4 68.6 73.7"},  {5, false, "27.9 58.4 37.1 42.2"}, {30, false, "27.9 58.4 37.1 42.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Fill(c.type, c.native);
        EXPECT_EQ(Distances(&dialog).join(QLatin1Char(' ')), QLatin1String(c.shown));
        ChildOf<QLineEdit>(&dialog, "CuttingOffsetEdit")->setText(QStringLiteral("1"));
        QTest::mouseClick(ChildOf<QPushButton>(&dialog, "RestoreDefaultsBtn"), Qt::LeftButton);
        EXPECT_EQ(Distances(&dialog).join(QLatin1Char(' ')), QLatin1String(c.shown));
    }
    // -1 stands for the default too; a stored value is shown as it is.
    ini.WriteValues({{"Citizen CLP 4081 (200 dpi)", "PrintingOffset", "-1"},
                     {"Citizen CLP 4081 (200 dpi)", "CuttingOffset", "600"}});
    Fill(0);
    EXPECT_EQ(Distances(&dialog).join(QLatin1Char(' ')), QStringLiteral("26.3 60.0 35.0 40.0"));
    // Types without defaults: restore leaves the fields as they are.
    Fill(35);
    ChildOf<QLineEdit>(&dialog, "PrintingOffsetEdit")->setText(QStringLiteral("7,5"));
    QTest::mouseClick(ChildOf<QPushButton>(&dialog, "RestoreDefaultsBtn"), Qt::LeftButton);
    EXPECT_EQ(ChildOf<QLineEdit>(&dialog, "PrintingOffsetEdit")->text(), QStringLiteral("7,5"));
}

TEST_F(PrinterSetupTest, OkStoresDistancesInTenthsWithEitherSeparator)
{
    Fill(33);
    ChildOf<QLineEdit>(&dialog, "PrintingOffsetEdit")->setText(QStringLiteral("12,3"));
    ChildOf<QLineEdit>(&dialog, "CuttingOffsetEdit")->setText(QStringLiteral("12.3"));
    ChildOf<QLineEdit>(&dialog, "PeelingOffsetEdit")->setText(QStringLiteral(" 1 2,3"));
    ChildOf<QLineEdit>(&dialog, "TearingOffsetEdit")->setText(QStringLiteral("dużo"));
    ChildOf<QGroupBox>(&dialog, "AccessoryRGrp")->findChildren<QRadioButton*>().value(2)->setChecked(true);
    ChildOf<QComboBox>(&dialog, "PortCombo")->setCurrentText(QStringLiteral("COM2:"));
    dialog.accept();
    const QString section = QStringLiteral("Citizen CLP 621 (200 dpi)");
    EXPECT_EQ(ini.ReadInteger(section, QStringLiteral("PrintingOffset"), 0), 123);
    EXPECT_EQ(ini.ReadInteger(section, QStringLiteral("CuttingOffset"), 0), 123);
    EXPECT_EQ(ini.ReadInteger(section, QStringLiteral("PeelingOffset"), 0), 123);
    EXPECT_EQ(ini.ReadInteger(section, QStringLiteral("TearingOffset"), -5), 0);
    EXPECT_EQ(ini.ReadInteger(section, QStringLiteral("Installed"), 0), 2);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Settings"), QStringLiteral("PortName")), QStringLiteral("COM2:"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Settings"), QStringLiteral("FlashMemory")), QStringLiteral("0"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("PortSettings"), QStringLiteral("BaudRate"), 0), 19200);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("PortSettings"), QStringLiteral("ByteSize"), 0), 8);
}

TEST_F(PrinterSetupTest, PortChoiceAndTheTransmissionButton)
{
    auto* port = ChildOf<QComboBox>(&dialog, "PortCombo");
    auto* transmission = ChildOf<QPushButton>(&dialog, "TransmissionBtn");
    Fill(5);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Ustawienia drukarki - Citizen CLP 2001 (200 dpi)"));
    EXPECT_EQ(port->findText(QStringLiteral("FILE:")), -1);
    EXPECT_EQ(port->currentText(), QStringLiteral("LPT1:"));
    EXPECT_FALSE(transmission->isEnabled());
    port->setCurrentText(QStringLiteral("COM2:"));
    EXPECT_TRUE(transmission->isEnabled());
    port->setCurrentText(QStringLiteral("biuro"));
    EXPECT_FALSE(transmission->isEnabled());

    // A port the list does not hold stays the choice; with PortWithLabel
    // the label's own port is shown.
    ini.WriteString(QStringLiteral("Settings"), QStringLiteral("PortName"), QStringLiteral("/tmp/out.prn"));
    Fill(5);
    EXPECT_EQ(dialog.ChosenPort(), QStringLiteral("/tmp/out.prn"));
    ini.WriteBool(QStringLiteral("Settings"), QStringLiteral("PortWithLabel"), true);
    label.Port.Name = QStringLiteral("COM1:");
    Fill(5);
    EXPECT_EQ(dialog.ChosenPort(), QStringLiteral("COM1:"));
    EXPECT_TRUE(transmission->isEnabled());

    // The transmission dialog starts from [PortSettings] and hands back.
    ini.WriteValues({{"PortSettings", "BaudRate", "9600"}, {"PortSettings", "Parity", "2"}});
    Fill(30);
    OnNextModal([](QDialog* d) {
        auto* speed = ChildOf<QComboBox>(d, "SpeedCBox");
        EXPECT_EQ(speed->currentText(), QStringLiteral("9600"));
        speed->setCurrentText(QStringLiteral("115200"));
        ChildOf<QGroupBox>(d, "DataBitsRGrp")->findChildren<QRadioButton*>().value(0)->setChecked(true);
        QTest::mouseClick(ChildOf<QPushButton>(d, "OKBtn"), Qt::LeftButton);
    });
    QTest::mouseClick(transmission, Qt::LeftButton);
    EXPECT_EQ(dialog.Serial(), (TSerialParameters{115200, 7, 2}));
    dialog.accept();
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("PortSettings"), QStringLiteral("BaudRate"), 0), 115200);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("PortSettings"), QStringLiteral("ByteSize"), 0), 7);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("PortSettings"), QStringLiteral("Parity"), 0), 2);
}

TEST_F(PrinterSetupTest, HiddenControlsExistAndTheLegacyPortGroupSetsTheNumber)
{
    label.Port.Number = 2;
    Fill(5);
    for (const char* name : {"PortRGrp", "DPIRGrp", "FlashMemoryChBox", "ReadParametersBtn"})
        EXPECT_FALSE(ChildOf<QWidget>(&dialog, name)->isVisibleTo(&dialog)) << name;
    const auto legacy = ChildOf<QGroupBox>(&dialog, "PortRGrp")->findChildren<QRadioButton*>();
    ASSERT_EQ(legacy.size(), 6);
    EXPECT_TRUE(legacy[1]->isChecked());
    EXPECT_EQ(dialog.PortNumber(), 2);
    ChildOf<QComboBox>(&dialog, "PortCombo")->setCurrentText(QStringLiteral("COM1:"));
    legacy[4]->click();  // LPT 1: no serial parameters
    EXPECT_EQ(dialog.PortNumber(), 5);
    EXPECT_FALSE(ChildOf<QPushButton>(&dialog, "TransmissionBtn")->isEnabled());
    // The resolution choice shows the model's class: 300 dpi is class 2.
    Fill(14);
    EXPECT_TRUE(ChildOf<QGroupBox>(&dialog, "DPIRGrp")->findChildren<QRadioButton*>().value(2)->isChecked());
}

TEST(TransmissionSetup, SpeedsFollowThePrinterType)
{
    struct Case {
        int type;
        int stored;
        const char* offered;
        const char* shown;
    };
    const Case cases[] = {
        {30, 115200, "300 600 1200 2400 4800 9600 19200 38400 57600 115200", "115200"},  // CLP 521
        {0, 38400, "300 600 1200 2400 4800 9600 19200", "19200"},                        // CLP 4081
        {5, 57600, "300 600 1200 2400 4800 9600 19200 38400", "38400"},                  // CLP 2001
        {13, 38400, "300 600 1200 2400 4800 9600 19200 57600 115200", "19200"},          // CLP 9001
        {8, 4800, "300 600 1200 2400 4800 9600 19200", "4800"},
    };
    TTransmissionSetupDlg dialog;
    auto* speed = dialog.findChild<QComboBox*>(QStringLiteral("SpeedCBox"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        dialog.Fill(c.type, {c.stored, 8, 1});
        QStringList offered;
        for (int i = 0; i < speed->count(); ++i)
            offered << speed->itemText(i);
        EXPECT_EQ(offered.join(QLatin1Char(' ')), QLatin1String(c.offered));
        EXPECT_EQ(speed->currentText(), QLatin1String(c.shown));
        EXPECT_EQ(dialog.Values().Parity, 1);
        EXPECT_EQ(dialog.Values().ByteSize, 8);
    }
}

class PrintersSetupTest : public HomeTest {
protected:
    ScopedRecordingPrompter prompter;
    TIniFile ini = TIniFile::Program();
    TPrintersSetupForm form{nullptr, &kPorts};

    QString Key(const char* section, const char* key) const
    {
        return ini.ReadString(QLatin1String(section), QLatin1String(key));
    }
};

TEST_F(PrintersSetupTest, DefaultsAreShownAndOkWritesTheShownPrinter)
{
    form.Load();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Drukarki"));
    EXPECT_EQ(ChildOf<QLineEdit>(&form, "NameEdit")->text(), QStringLiteral("Drukarka1"));
    EXPECT_EQ(ChildOf<QComboBox>(&form, "ModelCBox")->currentText(), QStringLiteral("Citizen CLP 7201e (200 dpi)"));
    EXPECT_EQ(ChildOf<QComboBox>(&form, "ModelCBox")->count(), 16);
    EXPECT_EQ(ChildOf<QComboBox>(&form, "PortCBox")->currentText(), QStringLiteral("LPT1:"));
    EXPECT_EQ(ChildOf<QComboBox>(&form, "SpeedCBox")->currentText(), QStringLiteral("19200"));
    EXPECT_EQ(Distances(&form).join(QLatin1Char(' ')), QStringLiteral("55.9 86.4 68.6 73.7"));
    EXPECT_TRUE(ChildOf<QCheckBox>(&form, "DefaultPrinterChBox")->isChecked());
    EXPECT_FALSE(ChildOf<QGroupBox>(&form, "SerialGBox")->isEnabled());
    ChildOf<QComboBox>(&form, "PortCBox")->setCurrentText(QStringLiteral("COM2:"));
    EXPECT_TRUE(ChildOf<QGroupBox>(&form, "SerialGBox")->isEnabled());
    ChildOf<QComboBox>(&form, "SpeedCBox")->setCurrentText(QStringLiteral("38400"));
    ChildOf<QLineEdit>(&form, "TearingOffsetEdit")->setText(QStringLiteral("12,3"));
    ChildOf<QCheckBox>(&form, "ChoosePrinterChBox")->setChecked(true);
    form.accept();
    EXPECT_EQ(Key("Printer1", "Name"), QStringLiteral("Drukarka1"));
    EXPECT_EQ(Key("Printer1", "Port"), QStringLiteral("COM2:"));
    EXPECT_EQ(Key("Printer1", "BaudRate"), QStringLiteral("38400"));
    EXPECT_EQ(Key("Printer1", "TearingOffset"), QStringLiteral("123"));
    EXPECT_EQ(Key("Printer1", "CutterPeeler"), QStringLiteral("0"));
    EXPECT_EQ(Key("Settings", "DefaultPrinter"), QStringLiteral("Printer1"));
    EXPECT_EQ(Key("Settings", "ChoosePrinterBeforePrint"), QStringLiteral("1"));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Printer2")));
}

TEST_F(PrintersSetupTest, SwitchingPrintersAsksWhetherToSaveTheShownOne)
{
    form.Load();
    auto* list = ChildOf<QListWidget>(&form, "PrintersList");
    auto* name = ChildOf<QLineEdit>(&form, "NameEdit");
    name->setText(QStringLiteral("Magazyn"));
    prompter->answers = {Answer::No};
    list->setCurrentRow(1);
    ASSERT_EQ(prompter->prompts.size(), 1u);
    EXPECT_EQ(prompter->prompts[0].text, QStringLiteral("Zapisać zmiany w ustawieniach drukarki?"));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Printer1")));
    EXPECT_EQ(form.ShownPrinter(), 2);
    EXPECT_EQ(name->text(), QStringLiteral("Drukarka2"));
    EXPECT_FALSE(ChildOf<QCheckBox>(&form, "DefaultPrinterChBox")->isChecked());

    name->setText(QStringLiteral("Biuro"));
    ChildOf<QCheckBox>(&form, "DefaultPrinterChBox")->setChecked(true);
    prompter->answers = {Answer::Yes};
    list->setCurrentRow(0);
    EXPECT_EQ(Key("Printer2", "Name"), QStringLiteral("Biuro"));
    EXPECT_EQ(Key("Settings", "DefaultPrinter"), QStringLiteral("Printer2"));
    EXPECT_EQ(name->text(), QStringLiteral("Drukarka1"));
    EXPECT_FALSE(ChildOf<QCheckBox>(&form, "DefaultPrinterChBox")->isChecked());
    // Cancel writes nothing more.
    form.reject();
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Printer1")));
}

TEST_F(PrinterSetupTest, MenuItemMovesTheActiveLabelToTheChosenPort)
{
    TMainForm mainForm;
    TMDIChild* child = mainForm.NewLabel();
    ini.WriteString(QStringLiteral("Settings"), QStringLiteral("PortName"), QStringLiteral("LPT1:"));
    OnNextModal([](QDialog* d) {
        ChildOf<QComboBox>(d, "PortCombo")->setCurrentText(QStringLiteral("socket://127.0.0.1:9100"));
        QTest::mouseClick(ChildOf<QPushButton>(d, "OKBtn"), Qt::LeftButton);
    });
    mainForm.Action(QStringLiteral("LabelPrinterSetupItem"))->trigger();
    EXPECT_EQ(child->Label().Port.Name, QStringLiteral("socket://127.0.0.1:9100"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Settings"), QStringLiteral("PortName")),
              QStringLiteral("socket://127.0.0.1:9100"));
    child->Label().UndoStack().undo();
    EXPECT_EQ(child->Label().Port.Name, QStringLiteral("LPT1:"));
}

}  // namespace
