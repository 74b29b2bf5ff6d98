// The main window's import item, its printer tool bar and the items whose
// windows come later, driven through the window's own actions.
#include "core/catalogue.h"
#include "core/ini_file.h"
#include "core/prompter.h"
#include "editor/main_form.h"
#include "editor/mdi_child.h"
#include "model/binary_stream.h"
#include "model/label.h"
#include "modal_helper.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class MainMenuTest : public ::testing::Test {
protected:
    std::shared_ptr<Prompter> previous = InstallPrompter(std::make_shared<HeadlessPrompter>());
    QTemporaryDir dir;
    std::unique_ptr<TMainForm> form;

    void SetUp() override
    {
        QFile::remove(TIniFile::ProgramIniPath());
        form = std::make_unique<TMainForm>();
        form->show();
    }
    void TearDown() override
    {
        for (TMDIChild* child : form->Children())
            child->Label().ClearModified();
        form.reset();
        InstallPrompter(previous);
        QFile::remove(TIniFile::ProgramIniPath());
    }
    QAction* Action(const char* name) const { return form->Action(QLatin1String(name)); }
};

// A 40 × 20 mm label in the old record format, without objects.
QByteArray OldFormatLabel()
{
    BinaryWriter w;
    w.byte(0);
    w.int16(40);
    w.int16(20);
    w.float64(1.0);
    w.int16(10);
    w.byte('3');
    w.int16(1);
    w.byte(0);
    w.int16(0);
    w.int16(263);
    w.byte(0);
    w.int16(1);
    return w.data();
}

TEST_F(MainMenuTest, ImportOpensAnOldFileAsANewChangedLabel)
{
    const QString path = dir.filePath(QStringLiteral("stara.etk"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(OldFormatLabel());
    file.close();

    QAction* import = Action("LabelImportItem");
    ASSERT_NE(import, nullptr);
    EXPECT_TRUE(import->isEnabled());  // no label needs to be open
    OnNextModal([&path](QDialog* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(files, nullptr);
        files->selectFile(path);
        QMetaObject::invokeMethod(files, "accept");
    });
    import->trigger();
    ASSERT_EQ(form->Children().size(), 1);
    const TLabel& label = form->ActiveChild()->Label();
    EXPECT_TRUE(label.FileName.endsWith(QStringLiteral("/Etykieta1.tgl")));
    EXPECT_EQ(label.WidthMM, 400);
    EXPECT_TRUE(label.IsModified());
    EXPECT_TRUE(label.NeverSaved);
    // An import is not a file of the recent list.
    EXPECT_FALSE(form->RecentFiles().contains(path));
}

TEST_F(MainMenuTest, PrinterBarSendsEachCommandInTheLabelsLanguage)
{
    for (const char* name : {"ResetBtn", "PauseBtn", "FeedBtn", "StopBtn", "TestBtn"})
        EXPECT_FALSE(Action(name)->isEnabled()) << name;
    TMDIChild* child = form->NewLabel();
    struct Case {
        const char* model;
        const char* button;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"Zebra Z4M Plus (200 dpi)", "ResetBtn", "~JR\r\n"},
        {"Zebra Z4M Plus (200 dpi)", "FeedBtn", "~JL\r\n"},
        {"Astromed Top Hand 2/Range Boss (300 dpi)", "FeedBtn", "\x01LP\r\n\x01SF\r\n\x01LP\r\n"},
        {"Astromed Top Hand 2/Range Boss (300 dpi)", "StopBtn", "\x01" "CB\r\n"},
        {"Citizen CLP 2001 (200 dpi)", "ResetBtn", "\x01#"},
        {"Citizen CLP 2001 (200 dpi)", "PauseBtn", "\x01" "B"},
        {"Citizen CLP 2001 (200 dpi)", "FeedBtn", "\x02" "F\r"},
        {"Citizen CLP 2001 (200 dpi)", "StopBtn", "\x01" "C"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.button);
        const int type = PrinterTypeByName(QLatin1String(c.model));
        ASSERT_GE(type, 0);
        TLabelProperties properties = child->Label().Properties();
        properties.Printer = uint8_t(type);
        properties.Port.Name = dir.filePath(QStringLiteral("job%1.prn").arg(++n));
        child->Label().SetProperties(properties);
        ASSERT_TRUE(Action(c.button)->isEnabled());
        Action(c.button)->trigger();
        QFile job(properties.Port.Name);
        ASSERT_TRUE(job.open(QIODevice::ReadOnly));
        EXPECT_EQ(job.readAll(), c.bytes);
    }
}

TEST_F(MainMenuTest, DataAndParameterItemsShowTheirTextsAndHelpContentsWaitsForAViewer)
{
    form->NewLabel();
    struct Item {
        const char* name;
        const char* text;
    };
    const Item items[] = {
        {"BaseOpenDatabaseItem", "&Otwórz bazę danych..."}, {"BaseOpenODBCItem", "Otwórz bazę przez O&DBC..."},
        {"BaseCloseDatabaseItem", "&Zamknij bazę danych"},   {"BaseViewItem", "&Przeglądaj bazę danych"},
        {"LabelParamsItem", "&Parametry wywołania..."},      {"LabelScalesSetupItem", "Ustawienia wa&gi"},
        {"HelpContentsItem", "&Spis treści"},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.name);
        EXPECT_EQ(Action(item.name)->text(), QString::fromUtf8(item.text));
    }
    // There is no help viewer yet.
    EXPECT_FALSE(Action("HelpContentsItem")->isEnabled());
    EXPECT_EQ(Action("HelpContentsItem")->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_TRUE(Action("HelpAboutItem")->isEnabled());
}

}  // namespace
