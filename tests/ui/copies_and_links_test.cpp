// Duplicates, clones and deletions with the data links between objects:
// a text that takes its value from another must keep naming the right
// object, and one undo must put every link back as it was.
#include "core/ini_file.h"
#include "core/prompter.h"
#include "editor/label_surface.h"
#include "editor/main_form.h"
#include "editor/mdi_child.h"
#include "model/label.h"
#include "model/object_factory.h"
#include "model/rectangle.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace {

TThermalObject* AddText(TLabel& label, int type, const QString& name, const QString& text, int left = 100)
{
    std::unique_ptr<TThermalObject> object = CreateObject(type, &label);
    object->ObjectName = name;
    object->ID = label.NewObjectId();
    object->SetBoundsMM(left, 100, 200, 50);
    object->SetText(text);
    return label.Add(std::move(object));
}

// "Towar" feeds the composed text "Opis".
void AddLinkedPair(TLabel& label)
{
    TThermalObject* source = AddText(label, otNumerator, QStringLiteral("Towar"), QStringLiteral("Mleko"));
    TThermalObject* client = AddText(label, otAdvancedNumerator, QStringLiteral("Opis"), QString(), 350);
    client->Sources[0] = source->ObjectName;
    source->Clients << client->ObjectName;
    client->RecomputeFromSources();
}

TThermalObject* Find(const TLabel& label, const char* name)
{
    return label.FindObject(QLatin1String(name));
}

class CopiesTest : public ::testing::Test {
protected:
    std::shared_ptr<Prompter> previous = InstallPrompter(std::make_shared<HeadlessPrompter>());
    std::unique_ptr<TMainForm> form;
    TMDIChild* child = nullptr;

    void SetUp() override
    {
        QFile::remove(TIniFile::ProgramIniPath());
        form = std::make_unique<TMainForm>();
        form->show();
        child = form->NewLabel();
        AddLinkedPair(child->Label());
        child->Surface().InvalidateSheet();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        child->Surface().setFocus();
    }
    void TearDown() override
    {
        child->Label().ClearModified();
        form.reset();
        InstallPrompter(previous);
        QFile::remove(TIniFile::ProgramIniPath());
    }
    TLabel& Label() const { return child->Label(); }
    // The object under the pointer is selected by a click on it.
    void ClickOn(const TThermalObject* object)
    {
        const QRect frame = child->Surface().FrameOf(*object);
        QTest::mouseClick(&child->Surface(), Qt::LeftButton, {}, frame.center());
    }
};

TEST_F(CopiesTest, CtrlKClonesIntoTheComposedKindFedByTheOriginal)
{
    ClickOn(Find(Label(), "Towar"));
    QTest::keyClick(&child->Surface(), Qt::Key_K, Qt::ControlModifier);
    ASSERT_EQ(Label().Objects().size(), 3u);
    const TThermalObject* clone = Label().Objects().back().get();
    EXPECT_EQ(clone->Type, otAdvancedNumerator);
    EXPECT_EQ(clone->LeftMM, 105);
    EXPECT_EQ(clone->TopMM, 105);
    EXPECT_EQ(clone->Sources.value(0), QStringLiteral("Towar"));
    EXPECT_EQ(clone->GetText(), QStringLiteral("Mleko"));
    EXPECT_TRUE(clone->Clients.isEmpty());
    EXPECT_EQ(Find(Label(), "Towar")->Clients, (QStringList{"Opis", clone->ObjectName}));
    ASSERT_EQ(child->Surface().Selection().size(), 1u);
    EXPECT_EQ(child->Surface().Selection().front(), clone);
    EXPECT_EQ(Label().UndoStack().count(), 1);

    // The original now feeds the clone.
    std::unique_ptr<TThermalObject> edited = Find(Label(), "Towar")->Clone();
    edited->SetText(QStringLiteral("Kefir"));
    Label().ReplaceObject(0, std::move(edited));
    Label().Objects()[0]->NotifyClients();
    EXPECT_EQ(Label().Objects().back()->GetText(), QStringLiteral("Kefir"));

    Label().UndoStack().undo();
    Label().UndoStack().undo();
    EXPECT_EQ(Label().Objects().size(), 2u);
    EXPECT_EQ(Find(Label(), "Towar")->Clients, QStringList{"Opis"});
}

TEST_F(CopiesTest, MenuDuplicateCopiesTheKindAndFollowsTheSameSources)
{
    child->Surface().SelectAll();
    QAction* clone = form->Action(QStringLiteral("EditCloneItem"));
    EXPECT_TRUE(clone->isEnabled());
    EXPECT_EQ(clone->shortcut(), QKeySequence(QStringLiteral("Ctrl+K")));
    QTest::keyClick(&child->Surface(), Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(Label().Objects().size(), 4u);
    const TThermalObject* textCopy = Label().Objects()[2].get();
    const TThermalObject* composedCopy = Label().Objects()[3].get();
    EXPECT_EQ(textCopy->Type, otNumerator);
    EXPECT_EQ(composedCopy->Type, otAdvancedNumerator);
    EXPECT_EQ(composedCopy->LeftMM, 355);
    // Names are new and unique; the copy of the fed text is fed by the same
    // source, and the copy of the source feeds nobody.
    EXPECT_NE(textCopy->ObjectName, composedCopy->ObjectName);
    EXPECT_EQ(composedCopy->Sources.value(0), QStringLiteral("Towar"));
    EXPECT_TRUE(textCopy->Clients.isEmpty());
    EXPECT_EQ(Find(Label(), "Towar")->Clients, (QStringList{"Opis", composedCopy->ObjectName}));
    EXPECT_EQ(child->Surface().Selection().size(), 2u);
    EXPECT_EQ(Label().UndoStack().count(), 1);
    Label().UndoStack().undo();
    EXPECT_EQ(Label().Objects().size(), 2u);
    EXPECT_EQ(Find(Label(), "Towar")->Clients, QStringList{"Opis"});
}

class DeleteLinksTest : public ::testing::Test {
protected:
    TLabel label;
    std::unique_ptr<TLabelSurface> surface;

    void SetUp() override
    {
        AddLinkedPair(label);
        surface = std::make_unique<TLabelSurface>(label);
        surface->show();
    }
};

TEST_F(DeleteLinksTest, DeletingTheSourceCutsTheLinkAndUndoReconnectsIt)
{
    TPrintLogSettings log = label.SaveToLog;
    log.Elements = {{Find(label, "Towar")->ID, QStringLiteral("%s")}, {Find(label, "Opis")->ID, QString()}};
    TLabelProperties properties = label.Properties();
    properties.SaveToLog = log;
    label.SetProperties(properties);
    label.UndoStack().clear();

    ASSERT_EQ(Find(label, "Opis")->GetText(), QStringLiteral("Mleko"));
    surface->AddToSelection(Find(label, "Towar"), true);
    QTest::keyClick(surface.get(), Qt::Key_Delete);
    ASSERT_EQ(label.Objects().size(), 1u);
    const TThermalObject* client = Find(label, "Opis");
    EXPECT_TRUE(TThermalObject::IsNoneWord(client->Sources.value(0)));
    EXPECT_EQ(client->GetText(), QString());
    ASSERT_EQ(label.SaveToLog.Elements.size(), 1u);
    EXPECT_EQ(label.SaveToLog.Elements[0].ID, client->ID);
    EXPECT_EQ(label.UndoStack().count(), 1);

    label.UndoStack().undo();
    ASSERT_EQ(label.Objects().size(), 2u);
    EXPECT_EQ(Find(label, "Opis")->Sources.value(0), QStringLiteral("Towar"));
    EXPECT_EQ(Find(label, "Opis")->GetText(), QStringLiteral("Mleko"));
    EXPECT_EQ(Find(label, "Towar")->Clients, QStringList{"Opis"});
    EXPECT_EQ(label.SaveToLog, log);
}

TEST_F(DeleteLinksTest, DeletingTheFedTextLeavesItsSourceFeedingNobodyUntilUndone)
{
    surface->AddToSelection(Find(label, "Opis"), true);
    surface->CutSelected();
    ASSERT_EQ(label.Objects().size(), 1u);
    EXPECT_TRUE(Find(label, "Towar")->Clients.isEmpty());
    label.UndoStack().undo();
    EXPECT_EQ(Find(label, "Towar")->Clients, QStringList{"Opis"});
    EXPECT_EQ(label.IndexOf(Find(label, "Opis")), 1);
}

TEST(DeleteHistory, TwentyFiveDeletionsLeaveTwentyUndos)
{
    TLabel label;
    for (int i = 0; i < 25; ++i) {
        auto box = std::make_unique<TRectangle>(&label);
        box->ObjectName = QStringLiteral("Box%1").arg(i);
        box->SetBoundsMM(10 * i, 0, 10, 10);
        label.Add(std::move(box));
    }
    TLabelSurface surface(label);
    surface.show();
    for (int i = 0; i < 25; ++i) {
        surface.AddToSelection(label.Objects().back().get(), true);
        QTest::keyClick(&surface, Qt::Key_Delete);
    }
    ASSERT_TRUE(label.Objects().empty());
    int undone = 0;
    while (label.UndoStack().canUndo()) {
        label.UndoStack().undo();
        ++undone;
    }
    EXPECT_EQ(undone, 20);
    ASSERT_EQ(label.Objects().size(), 20u);
    // The last twenty deleted come back in their places; the first five stay gone.
    EXPECT_EQ(label.Objects().front()->ObjectName, QStringLiteral("Box0"));
    EXPECT_EQ(label.Objects().back()->ObjectName, QStringLiteral("Box19"));
}

}  // namespace
