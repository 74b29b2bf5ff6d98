// The print-log setup (moving and ordering the logged values, the file
// name shown, the program defaults written in quotes) and the parameter
// names window (the older section replaced, naming by pattern).
#include "core/ini_file.h"
#include "model/label.h"
#include "model/numerator.h"
#include "model/rectangle.h"
#include "printing/print_log.h"
#include "support/test_env.h"
#include "ui/dialog_test_support.h"
#include "ui/print/cmd_line_params_form.h"
#include "ui/print/save_to_log_setup_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>

namespace {

QStringList Entries(const QListWidget* list)
{
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    return shown;
}

class SaveToLogSetupTest : public HomeTest {
protected:
    ScopedRecordingPrompter prompter;
    TIniFile ini = TIniFile::Program();
    TLabel label;
    TSaveToLogSetupForm form;
    QListWidget* log = nullptr;
    QListWidget* components = nullptr;

    void SetUp() override
    {
        for (const char* name : {"Cena", "Kod"}) {
            auto* text = label.Add(std::make_unique<TNumerator>(&label));
            text->ObjectName = QLatin1String(name);
        }
        label.Add(std::make_unique<TRectangle>(&label))->ObjectName = QStringLiteral("Ramka");
        label.RepairObjectIds();
        label.SaveToLog.Elements = {{logQuantity, QStringLiteral("fmt")}, {label.Objects()[0]->ID, QString()}};
        form.Fill(label);
        log = form.findChild<QListWidget*>(QStringLiteral("LogListBox"));
        components = form.findChild<QListWidget*>(QStringLiteral("ComponentsListBox"));
    }
    void Click(const char* button) { QTest::mouseClick(form.findChild<QToolButton*>(QLatin1String(button)), Qt::LeftButton); }
    std::vector<int> SavedIds() const
    {
        std::vector<int> ids;
        for (const TLogElement& e : label.SaveToLog.Elements)
            ids.push_back(e.ID);
        return ids;
    }
};

TEST_F(SaveToLogSetupTest, EntriesMoveBetweenTheListsAndReorder)
{
    const int cena = label.Objects()[0]->ID, kod = label.Objects()[1]->ID;
    ASSERT_NE(cena, kod);
    EXPECT_EQ(Entries(log), QStringList({"%LICZBA%", "Cena"}));
    // Sorted, without the rectangle and without what is logged already.
    EXPECT_EQ(Entries(components), QStringList({"%CZAS%", "%DATA%", "%KOLUMNY%", "%KOPIE%", "%NAZWAETYKIETY%", "Kod"}));
    EXPECT_EQ(log->currentRow(), 0);
    EXPECT_EQ(components->currentRow(), 0);

    components->setCurrentRow(5);
    Click("AddBtn");
    EXPECT_EQ(Entries(log), QStringList({"%LICZBA%", "Cena", "Kod"}));
    EXPECT_EQ(components->currentRow(), 4);  // the index it had, or the last one
    components->setCurrentRow(1);
    Click("AddBtn");
    EXPECT_EQ(components->currentItem()->text(), QStringLiteral("%KOLUMNY%"));

    log->setCurrentRow(1);  // Cena
    Click("RemoveBtn");
    EXPECT_EQ(Entries(log), QStringList({"%LICZBA%", "Kod", "%DATA%"}));
    EXPECT_EQ(log->currentRow(), 1);
    EXPECT_TRUE(Entries(components).contains(QStringLiteral("Cena")));

    Click("LastBtn");
    EXPECT_EQ(Entries(log), QStringList({"%LICZBA%", "%DATA%", "Kod"}));
    Click("UpBtn");
    EXPECT_EQ(Entries(log), QStringList({"%LICZBA%", "Kod", "%DATA%"}));
    Click("FirstBtn");
    EXPECT_EQ(Entries(log), QStringList({"Kod", "%LICZBA%", "%DATA%"}));
    Click("UpBtn");  // already first
    Click("DownBtn");
    EXPECT_EQ(Entries(log), QStringList({"%LICZBA%", "Kod", "%DATA%"}));
    EXPECT_EQ(log->currentItem()->text(), QStringLiteral("Kod"));

    form.accept();
    EXPECT_EQ(SavedIds(), std::vector<int>({logQuantity, kod, logDate}));
    EXPECT_EQ(label.SaveToLog.Elements[0].Format, QStringLiteral("fmt"));
    // One label edit, which undo takes back whole.
    label.UndoStack().undo();
    EXPECT_EQ(SavedIds(), std::vector<int>({logQuantity, cena}));
}

TEST_F(SaveToLogSetupTest, TheFileNameShownFollowsTheGlobalBox)
{
    ini.WriteString(QStringLiteral("SavingToLog"), QStringLiteral("Filename"), QStringLiteral("/srv/wspolny.log"));
    label.SaveToLog.Filename = QStringLiteral("/srv/etykieta.log");
    form.Fill(label);
    auto* name = form.findChild<QLineEdit*>(QStringLiteral("LogFilename"));
    auto* global = form.findChild<QCheckBox*>(QStringLiteral("GlobalFilename"));
    EXPECT_EQ(name->text(), QStringLiteral("/srv/etykieta.log"));
    QTest::mouseClick(global, Qt::LeftButton);
    EXPECT_EQ(name->text(), QStringLiteral("/srv/wspolny.log"));
    name->setText(QStringLiteral("/srv/nowy.log"));
    form.accept();
    // The label keeps its own name; the program's default takes the edit.
    EXPECT_EQ(label.SaveToLog.Filename, QStringLiteral("/srv/etykieta.log"));
    EXPECT_TRUE(label.SaveToLog.UseGlobalFilename);
    EXPECT_EQ(ini.ReadString(QStringLiteral("SavingToLog"), QStringLiteral("Filename")), QStringLiteral("/srv/nowy.log"));
}

TEST_F(SaveToLogSetupTest, TheProgramDefaultsAreWrittenInQuotesAndReadBackAsTyped)
{
    form.findChild<QCheckBox*>(QStringLiteral("ActiveBox"))->setChecked(true);
    for (const char* separator : {" ", "'", ";"}) {
        SCOPED_TRACE(separator);
        form.Fill(label);
        form.findChild<QLineEdit*>(QStringLiteral("DividingCharEdit"))->setText(QLatin1String(separator));
        form.findChild<QLineEdit*>(QStringLiteral("DelimitingCharEdit"))->setText(QStringLiteral("\""));
        form.findChild<QLineEdit*>(QStringLiteral("LogFilename"))->setText(QStringLiteral("/srv/druk.log"));
        form.accept();
        QFile file(ini.FileName());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(text.contains(QStringLiteral("DividingChar='%1'").arg(QLatin1String(separator)))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("DelimitingChar='\"'"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Filename='/srv/druk.log'"))) << text.toStdString();
        EXPECT_EQ(ini.ReadString(QStringLiteral("SavingToLog"), QStringLiteral("DividingChar")), QLatin1String(separator));
        EXPECT_EQ(label.SaveToLog.DividingChar, QLatin1String(separator));
        EXPECT_EQ(label.SaveToLog.DelimitingChar, QStringLiteral("\""));
    }
}

class CmdLineParamsTest : public HomeTest {
protected:
    ScopedRecordingPrompter prompter;
    TIniFile ini = TIniFile::Program();
    TCmdLineParamsForm form;

    QComboBox* Name(int k) { return form.findChild<QComboBox*>(QStringLiteral("Edit%1").arg(k)); }
    QString Read(const char* section, const char* key)
    {
        return ini.ReadString(QLatin1String(section), QLatin1String(key), QStringLiteral("missing"));
    }
};

TEST_F(CmdLineParamsTest, OkReplacesTheOlderSectionAndCancelWritesNothing)
{
    ini.WriteValues({{"Parametry", "1", "Stary"},
                     {"Parametry", "DividingChar", "|"},
                     {"Parametry", "BeforePrint", "1"},
                     {"Parameters", "IndividualNames", "0"},
                     {"Parameters", "ParNamePrefix", "Pole"},
                     {"Parameters", "1", "Pominiety"}});
    TLabel label;
    for (const char* name : {"Cena", "Kod"})
        label.Add(std::make_unique<TNumerator>(&label))->ObjectName = QLatin1String(name);
    form.Fill(&label);
    EXPECT_EQ(Name(1)->currentText(), QStringLiteral("Stary"));
    EXPECT_EQ(Name(1)->count(), 2);
    EXPECT_EQ(Name(1)->itemText(1), QStringLiteral("Kod"));
    EXPECT_TRUE(form.findChild<QRadioButton*>(QStringLiteral("PatternRBtn"))->isChecked());
    EXPECT_FALSE(Name(40)->isEnabled());
    auto* prefix = form.findChild<QLineEdit*>(QStringLiteral("ParNamePrefixEdit"));
    EXPECT_TRUE(prefix->isEnabled());
    EXPECT_EQ(prefix->text(), QStringLiteral("Pole"));
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("DividingCharEdit"))->text(), QStringLiteral("|"));

    form.reject();
    EXPECT_EQ(Read("Parametry", "1"), QStringLiteral("Stary"));

    QTest::mouseClick(form.findChild<QRadioButton*>(QStringLiteral("IndividualNamesRBtn")), Qt::LeftButton);
    EXPECT_TRUE(Name(40)->isEnabled());
    EXPECT_FALSE(prefix->isEnabled());
    Name(2)->setCurrentIndex(1);
    Name(40)->setEditText(QStringLiteral("Ostatni"));
    form.accept();
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Parametry")));
    EXPECT_EQ(Read("Parameters", "1"), QStringLiteral("Stary"));
    EXPECT_EQ(Read("Parameters", "2"), QStringLiteral("Kod"));
    EXPECT_EQ(Read("Parameters", "3"), QString());
    EXPECT_EQ(Read("Parameters", "40"), QStringLiteral("Ostatni"));
    EXPECT_EQ(Read("Parameters", "IndividualNames"), QStringLiteral("1"));
    EXPECT_EQ(Read("Parameters", "DividingChar"), QStringLiteral("|"));
    EXPECT_EQ(Read("Parameters", "BeforePrint"), QStringLiteral("1"));
}

}  // namespace
