// The main window on the offscreen platform: new and opened labels, the
// recent-file list, zoom, tools and the settings written at exit.
#include "core/ini_file.h"
#include "core/prompter.h"
#include "editor/label_surface.h"
#include "editor/main_form.h"
#include "editor/mdi_child.h"
#include "model/label.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace {

class SilentPrompter : public HeadlessPrompter {
public:
    int asked = 0;
    QStringList messages;
    void message(const QString&, const QString& text) override { messages << text; }
    Answer yesNoCancel(const QString&, const QString&) override
    {
        ++asked;
        return Answer::No;
    }
};

class MainFormTest : public ::testing::Test {
protected:
    std::shared_ptr<SilentPrompter> prompter = std::make_shared<SilentPrompter>();
    std::shared_ptr<Prompter> previous;
    QTemporaryDir dir;
    std::unique_ptr<TMainForm> form;

    void SetUp() override
    {
        QFile::remove(TIniFile::ProgramIniPath());
        previous = InstallPrompter(prompter);
        form = std::make_unique<TMainForm>();
        form->show();
    }
    void TearDown() override
    {
        form.reset();
        InstallPrompter(previous);
        QFile::remove(TIniFile::ProgramIniPath());
    }
    QString Example(const QString& name, const QString& as)
    {
        const QString path = dir.filePath(as);
        QFile::copy(QStringLiteral(TAGORA_SOURCE_DIR "/resources/examples/") + name, path);
        return path;
    }
};

TEST_F(MainFormTest, NewLabelIsNamedAfterTheCounterAndStartsUnchanged)
{
    TMDIChild* first = form->NewLabel();
    TMDIChild* second = form->NewLabel();
    EXPECT_TRUE(first->Label().FileName.endsWith(QStringLiteral("/Etykieta1.tgl")));
    EXPECT_TRUE(second->Label().FileName.endsWith(QStringLiteral("/Etykieta2.tgl")));
    EXPECT_EQ(first->Label().WidthMM, 600);
    EXPECT_EQ(first->Label().HeightMM, 400);
    EXPECT_FALSE(first->Label().IsModified());
    EXPECT_EQ(form->Children().size(), 2);
    EXPECT_TRUE(form->close());
    EXPECT_EQ(prompter->asked, 0);
}

TEST_F(MainFormTest, OpeningTheSameNameAgainActivatesTheOpenWindow)
{
    const QString path = Example(QStringLiteral("dpl.tgl"), QStringLiteral("box.tgl"));
    QDir(dir.path()).mkdir(QStringLiteral("other"));
    const QString other = Example(QStringLiteral("zpl.tgl"), QStringLiteral("other/BOX.tgl"));
    ASSERT_TRUE(form->OpenLabelFile(path));
    form->NewLabel();
    ASSERT_TRUE(form->OpenLabelFile(other));
    EXPECT_EQ(form->Children().size(), 2);
    EXPECT_EQ(form->ActiveChild()->Label().FileName, path);
}

TEST_F(MainFormTest, MissingFileWarnsAndOpensNothing)
{
    EXPECT_FALSE(form->OpenLabelFile(dir.filePath(QStringLiteral("none.tgl"))));
    EXPECT_TRUE(form->Children().isEmpty());
    ASSERT_EQ(prompter->messages.size(), 1);
    EXPECT_TRUE(prompter->messages.front().contains(QStringLiteral("none.tgl")));
}

TEST_F(MainFormTest, RecentFilesMoveToTheHeadAndTheFifthPushesTheLastOut)
{
    QAction* first = form->Action(QStringLiteral("OpenedFile1Item"));
    EXPECT_FALSE(first->isVisible());
    for (const char* name : {"/a.tgl", "/b.tgl", "/c.tgl", "/d.tgl"})
        form->AddRecentFile(QLatin1String(name));
    form->AddRecentFile(QStringLiteral("/b.tgl"));
    EXPECT_EQ(form->RecentFiles(), (QStringList{"/b.tgl", "/d.tgl", "/c.tgl", "/a.tgl"}));
    form->AddRecentFile(QStringLiteral("/e.tgl"));
    EXPECT_EQ(form->RecentFiles(), (QStringList{"/e.tgl", "/b.tgl", "/d.tgl", "/c.tgl"}));
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->text(), QStringLiteral("&1 /e.tgl"));

    // Written at exit and read by the next window.
    EXPECT_TRUE(form->close());
    form = std::make_unique<TMainForm>();
    EXPECT_EQ(form->RecentFiles(), (QStringList{"/e.tgl", "/b.tgl", "/d.tgl", "/c.tgl"}));
}

TEST_F(MainFormTest, ZoomGoesToTheActiveLabelAndIsUncheckedWithoutOne)
{
    TMDIChild* child = form->NewLabel();
    form->Action(QStringLiteral("Zoom200MItem"))->trigger();
    EXPECT_EQ(child->Zoom(), 2.0);
    EXPECT_EQ(child->Surface().width(), 960);
    EXPECT_TRUE(form->Action(QStringLiteral("Zoom200MItem"))->isChecked());
    child->parentWidget()->close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->Children().isEmpty());
    EXPECT_FALSE(form->Action(QStringLiteral("Zoom200MItem"))->isChecked());
    EXPECT_FALSE(form->Action(QStringLiteral("LabelSaveItem"))->isEnabled());
}

TEST_F(MainFormTest, ToolButtonDrawsOnceThenTheArrowIsBack)
{
    TMDIChild* child = form->NewLabel();
    form->Action(QStringLiteral("RectBtn"))->trigger();
    QTest::mouseClick(&child->Surface(), Qt::LeftButton, {}, QPoint(16, 16));
    ASSERT_EQ(child->Label().Objects().size(), 1u);
    EXPECT_TRUE(form->Action(QStringLiteral("ArrowBtn"))->isChecked());
    EXPECT_EQ(child->Surface().Tool(), toolArrow);
    // The new object is selected: the edit items follow the selection.
    EXPECT_TRUE(form->Action(QStringLiteral("EditDeleteItem"))->isEnabled());
    form->Action(QStringLiteral("EditDeleteItem"))->trigger();
    EXPECT_TRUE(child->Label().Objects().empty());
    EXPECT_FALSE(form->Action(QStringLiteral("EditDeleteItem"))->isEnabled());
    form->Action(QStringLiteral("EditUndoItem"))->trigger();
    EXPECT_EQ(child->Label().Objects().size(), 1u);
}

TEST_F(MainFormTest, CaptionsComeFromTheLanguageResourceAndMissingFeaturesAreDisabled)
{
    form->NewLabel();
    EXPECT_EQ(form->Action(QStringLiteral("LabelNewItem"))->text(), QStringLiteral("&Nowa"));
    EXPECT_EQ(form->Action(QStringLiteral("LabelNewItem"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_EQ(form->Action(QStringLiteral("EditMoveAllItem"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+W")));
    // With a label and no table: the table can be opened, not closed or browsed.
    for (const char* name : {"LabelScalesSetupItem", "BaseOpenDatabaseItem", "BaseOpenODBCItem"})
        EXPECT_TRUE(form->Action(QLatin1String(name))->isEnabled()) << name;
    for (const char* name : {"BaseCloseDatabaseItem", "BaseViewItem"})
        EXPECT_FALSE(form->Action(QLatin1String(name))->isEnabled()) << name;
    EXPECT_TRUE(form->Action(QStringLiteral("LabelSaveItem"))->isEnabled());
}

TEST_F(MainFormTest, GridSettingsAreWrittenAtExit)
{
    TIniFile ini = TIniFile::Program();
    ini.WriteValues({{"Grid", "Visible", "1"}, {"Grid", "SizeX", "24"}});
    form = std::make_unique<TMainForm>();
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Grid"), QStringLiteral("Visible"), false));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Grid"), QStringLiteral("SizeX"), 0), 24);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Grid"), QStringLiteral("SizeY"), 0), 16);
}

}  // namespace
