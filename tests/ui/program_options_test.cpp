// The program options: folder choices, the global speed, heat and printer
// lists, and the keys written on OK.
#include "core/ini_file.h"
#include "printer/thermal_printer.h"
#include "support/test_env.h"
#include "ui/setup/program_options_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

class ProgramOptionsTest : public HomeTest {
protected:
    TIniFile ini = TIniFile::Program();
    TProgramOptionsForm form;

    template <class W>
    W* Child(const char* name)
    {
        W* w = form.findChild<W*>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    QString Setting(const char* key) const { return ini.ReadString(QStringLiteral("Settings"), QLatin1String(key)); }
};

TEST_F(ProgramOptionsTest, FixedFolderChoiceEnablesItsField)
{
    form.Load(5);
    struct Case {
        const char *fixed, *other, *edit;
    };
    for (const Case& c : {Case{"FixedLabelPathRBtn", "LastUsedRBtn", "LabelsDirEdit"},
                          Case{"FixedGraphicsPathRBtn", "LabelPathRBtn", "GraphicsDirEdit"},
                          Case{"DBFixedRBtn", "DBLabelPathRBtn", "DBDirEdit"}}) {
        SCOPED_TRACE(c.edit);
        EXPECT_FALSE(Child<QLineEdit>(c.edit)->isEnabled());
        QTest::mouseClick(Child<QRadioButton>(c.fixed), Qt::LeftButton);
        EXPECT_TRUE(Child<QLineEdit>(c.edit)->isEnabled());
        QTest::mouseClick(Child<QRadioButton>(c.other), Qt::LeftButton);
        EXPECT_FALSE(Child<QLineEdit>(c.edit)->isEnabled());
    }
    // A stored fixed choice opens with its field enabled.
    ini.WriteValues({{"Settings", "WhereDatabase", "2"}, {"Settings", "DatabasePath", "/srv/db/"}});
    form.Load(5);
    EXPECT_TRUE(Child<QLineEdit>("DBDirEdit")->isEnabled());
    EXPECT_EQ(Child<QLineEdit>("DBDirEdit")->text(), QStringLiteral("/srv/db/"));
}

TEST_F(ProgramOptionsTest, GlobalSpeedIsShownByNameAndStoredByItsPositionInTheFullList)
{
    struct Case {
        int model;
        const char* stored;
        const char* shown;
        int written;
    };
    const Case cases[] = {
        {5, "40", "76,2", 3},   // beyond the list: taken as index 3
        {5, "4", "101,6", 4},
        {5, "16", "76,2", 3},   // not offered by the model: the second entry
        {24, "18", "37,6", 18}, // TSC 1.5 in/s: the first of the repeated names
        {5, "", "76,2", 3},     // missing: the default 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ini.WriteString(QStringLiteral("Settings"), QStringLiteral("GlobalSpeedValue"), QLatin1String(c.stored));
        if (!*c.stored)
            ini.DeleteKey(QStringLiteral("Settings"), QStringLiteral("GlobalSpeedValue"));
        form.Load(c.model);
        EXPECT_EQ(Child<QComboBox>("PrintSpeedCBox")->currentText(), QLatin1String(c.shown));
        form.accept();
        EXPECT_EQ(Setting("GlobalSpeedValue").toInt(), c.written);
    }
}

TEST_F(ProgramOptionsTest, HeatLevelsAndTheGlobalPrinter)
{
    form.Load(3);  // Sato CX200: five heat levels
    auto* heat = Child<QComboBox>("HeadHeatCBox");
    EXPECT_EQ(heat->count(), 5);
    EXPECT_EQ(heat->currentIndex(), -1);  // the default 13 is not offered
    heat->setCurrentIndex(3);

    auto* printer = Child<QComboBox>("PrinterCBox");
    EXPECT_EQ(printer->currentText(), QStringLiteral("Citizen CLP 2001 (200 dpi)"));
    EXPECT_FALSE(printer->isEnabled());
    QTest::mouseClick(Child<QCheckBox>("GlobalPrinterCBox"), Qt::LeftButton);
    EXPECT_TRUE(printer->isEnabled());
    form.accept();
    EXPECT_EQ(Setting("GlobalHeatValue"), QStringLiteral("4"));
    EXPECT_EQ(Setting("UseGlobalPrinter"), QStringLiteral("1"));
    EXPECT_EQ(Setting("GlobalPrinter"), QStringLiteral("Citizen CLP 2001 (200 dpi)"));

    // An unknown name leaves the list without a choice, and OK keeps it.
    ini.WriteString(QStringLiteral("Settings"), QStringLiteral("GlobalPrinter"), QStringLiteral("Nieznana"));
    form.Load(5);
    EXPECT_EQ(printer->currentIndex(), -1);
    EXPECT_EQ(Child<QComboBox>("HeadHeatCBox")->currentText(), QStringLiteral("4"));
    form.accept();
    EXPECT_EQ(Setting("GlobalPrinter"), QStringLiteral("Nieznana"));
}

TEST_F(ProgramOptionsTest, OkWritesTheFoldersFlagsAndCommandSet)
{
    form.Load(5);
    EXPECT_EQ(Child<QLineEdit>("LabelsDirEdit")->text(), home.path());
    QTest::mouseClick(Child<QRadioButton>("FixedLabelPathRBtn"), Qt::LeftButton);
    Child<QLineEdit>("LabelsDirEdit")->setText(QStringLiteral("/srv/etykiety"));
    QTest::mouseClick(Child<QRadioButton>("LabelPathRBtn"), Qt::LeftButton);
    QTest::mouseClick(Child<QRadioButton>("DBLabelPathRBtn"), Qt::LeftButton);
    EXPECT_TRUE(Child<QCheckBox>("ShowDBWindow")->isChecked());
    Child<QCheckBox>("ShowDBWindow")->setChecked(false);
    Child<QLineEdit>("StartDatabaseEdit")->setText(QStringLiteral("start.dat"));
    Child<QCheckBox>("AS400CommandSet")->setChecked(true);
    Child<QCheckBox>("BackgroundActive")->setChecked(true);
    form.accept();
    const std::pair<const char*, const char*> expected[] = {
        {"WhereLabels", "2"},   {"LabelsPath", "/srv/etykiety/"}, {"WhereGraphics", "1"},
        {"WhereDatabase", "3"}, {"ShowDBWindow", "0"},            {"StartDatabase", "start.dat"},
        {"PortWithLabel", "0"}, {"AS400CommandSet", "1"},         {"BackgroundActive", "1"},
        {"BackgroundStretch", "0"},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(Setting(key), QLatin1String(value)) << key;
    EXPECT_EQ(TThermalPrinter::Soh(), '^');
    TThermalPrinter::SetControlCharacters(false);
}

}  // namespace
