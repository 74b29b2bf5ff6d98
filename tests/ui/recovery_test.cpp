// Recovery copies of changed labels: written by the timer and before a
// print, removed by a clean close or a save, and offered at the next start
// when a designer ended without closing its labels.
#include "core/ini_file.h"
#include "core/prompter.h"
#include "editor/label_surface.h"
#include "editor/main_form.h"
#include "editor/mdi_child.h"
#include "editor/recovery_store.h"
#include "model/label.h"
#include "model/label_document.h"
#include "modal_helper.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class AnsweringPrompter : public HeadlessPrompter {
public:
    Answer offerAnswer = Answer::Yes;
    QStringList questions;
    QStringList messages;
    void message(const QString&, const QString& text) override { messages << text; }
    Answer yesNo(const QString&, const QString& text) override
    {
        questions << text;
        return offerAnswer;
    }
    // Closing a changed label: discard it.
    Answer yesNoCancel(const QString&, const QString&) override { return Answer::No; }
};

class RecoveryTest : public ::testing::Test {
protected:
    std::shared_ptr<AnsweringPrompter> prompter = std::make_shared<AnsweringPrompter>();
    std::shared_ptr<Prompter> previous;
    QTemporaryDir dir;
    std::unique_ptr<TMainForm> form;

    void SetUp() override
    {
        QFile::remove(TIniFile::ProgramIniPath());
        QDir(RecoveryStore::DefaultFolder()).removeRecursively();
        QFile::remove(RecoveryStore::DefaultFolder());
        previous = InstallPrompter(prompter);
        form = std::make_unique<TMainForm>();
        form->show();
    }
    void TearDown() override
    {
        form.reset();
        InstallPrompter(previous);
        QFile::remove(TIniFile::ProgramIniPath());
        QFile::remove(RecoveryStore::DefaultFolder());
        QDir(RecoveryStore::DefaultFolder()).removeRecursively();
    }
    QString Example(const QString& as)
    {
        const QString path = dir.filePath(as);
        QFile::copy(QStringLiteral(TAGORA_SOURCE_DIR "/resources/examples/dpl.tgl"), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
    // A rectangle drawn with the tool: a real edit on the undo stack.
    static void Draw(TMDIChild* child, TMainForm& on, QPoint at = QPoint(16, 16))
    {
        on.Action(QStringLiteral("RectBtn"))->trigger();
        QTest::mouseClick(&child->Surface(), Qt::LeftButton, {}, at);
    }
    void Tick()
    {
        auto* timer = form->findChild<QTimer*>(QStringLiteral("RecoveryTimer"));
        ASSERT_NE(timer, nullptr);
        EXPECT_TRUE(timer->isActive());
        QMetaObject::invokeMethod(timer, "timeout");
    }
    // Every copy file under the recovery folder, whichever designer wrote it.
    static QStringList CopyFiles()
    {
        QStringList files;
        QDirIterator it(RecoveryStore::DefaultFolder(), {QStringLiteral("*.copy")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        return files;
    }
    void Activate(TMDIChild* child)
    {
        form->findChild<QMdiArea*>()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(child->parentWidget()));
    }
    static void CloseWindow(TMDIChild* child)
    {
        child->parentWidget()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(RecoveryTest, TimerCopiesChangedLabelsOnlyAndSaveOrCleanCloseRemovesTheCopy)
{
    const QString path = Example(QStringLiteral("box.tgl"));
    ASSERT_TRUE(form->OpenLabelFile(path));
    TMDIChild* opened = form->ActiveChild();
    TMDIChild* fresh = form->NewLabel();
    TMDIChild* untouched = form->NewLabel();
    Draw(opened, *form);
    Draw(fresh, *form);
    Tick();
    RecoveryStore& store = form->Recovery();
    EXPECT_TRUE(QFile::exists(store.CopyPath(opened->Label())));
    EXPECT_TRUE(QFile::exists(store.CopyPath(fresh->Label())));
    EXPECT_TRUE(store.CopyPath(untouched->Label()).isEmpty());
    EXPECT_EQ(CopyFiles().size(), 2);
    // Writing a copy is no save: the labels stay changed, the file untouched.
    EXPECT_TRUE(opened->Label().IsModified());
    EXPECT_TRUE(fresh->Label().IsModified());
    {
        QFile original(path), example(QStringLiteral(TAGORA_SOURCE_DIR "/resources/examples/dpl.tgl"));
        ASSERT_TRUE(original.open(QIODevice::ReadOnly) && example.open(QIODevice::ReadOnly));
        EXPECT_EQ(original.readAll(), example.readAll());
    }

    // A save leaves nothing to recover.
    Activate(opened);
    form->Action(QStringLiteral("LabelSaveItem"))->trigger();
    EXPECT_FALSE(opened->Label().IsModified());
    EXPECT_TRUE(store.CopyPath(opened->Label()).isEmpty());
    EXPECT_EQ(CopyFiles().size(), 1);

    // Closing with the changes discarded is a clean close too.
    CloseWindow(fresh);
    EXPECT_TRUE(CopyFiles().isEmpty());

    // A clean end of the designer leaves no folder of its own behind.
    EXPECT_TRUE(form->close());
    form.reset();
    EXPECT_TRUE(QDir(RecoveryStore::DefaultFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(RecoveryTest, PrintWritesTheCopyBeforeItStarts)
{
    TMDIChild* child = form->NewLabel();
    Draw(child, *form);
    bool copiedBeforeDialog = false;
    OnNextModal([&](QDialog* dialog) {
        copiedBeforeDialog = QFile::exists(form->Recovery().CopyPath(child->Label()));
        dialog->reject();
    });
    form->Action(QStringLiteral("LabelPrintItem"))->trigger();
    EXPECT_TRUE(copiedBeforeDialog);
}

TEST_F(RecoveryTest, LeftoverCopiesAreOfferedAndYesRestoresThemUnderTheOriginalsName)
{
    const QString path = Example(QStringLiteral("box.tgl"));
    ASSERT_TRUE(form->OpenLabelFile(path));
    TMDIChild* opened = form->ActiveChild();
    const size_t originalCount = opened->Label().Objects().size();
    Draw(opened, *form);
    TMDIChild* fresh = form->NewLabel();
    Draw(fresh, *form, QPoint(20, 20));
    Draw(fresh, *form, QPoint(60, 60));
    const QString freshName = fresh->Label().FileName;
    Tick();
    const QString copiedAt = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));

    // A second designer running beside this one finds nothing left over.
    EXPECT_TRUE(RecoveryStore().TakeLeftovers().empty());

    // The designer ends without closing its windows, as a crash would.
    form.reset();
    form = std::make_unique<TMainForm>();
    form->show();
    form->OfferRecoveryCopies();
    ASSERT_EQ(prompter->questions.size(), 2);
    const QString both = prompter->questions.join(QLatin1Char('\n'));
    EXPECT_TRUE(both.contains(path)) << both.toStdString();
    EXPECT_TRUE(both.contains(QStringLiteral("Etykieta"))) << both.toStdString();
    EXPECT_TRUE(both.contains(copiedAt.left(13))) << both.toStdString();  // date and hour at least
    ASSERT_EQ(form->Children().size(), 2);

    TMDIChild* restoredOpened = nullptr;
    TMDIChild* restoredFresh = nullptr;
    for (TMDIChild* child : form->Children())
        (child->Label().FileName == path ? restoredOpened : restoredFresh) = child;
    ASSERT_NE(restoredOpened, nullptr);
    ASSERT_NE(restoredFresh, nullptr);
    EXPECT_EQ(restoredOpened->Label().Objects().size(), originalCount + 1);
    EXPECT_EQ(restoredFresh->Label().Objects().size(), 2u);
    EXPECT_EQ(restoredFresh->Label().FileName, freshName);
    EXPECT_TRUE(restoredFresh->Label().NeverSaved);
    EXPECT_FALSE(restoredOpened->Label().NeverSaved);
    EXPECT_TRUE(restoredOpened->Label().IsModified());
    EXPECT_TRUE(restoredOpened->isWindowModified());

    // Save writes the original; its copy goes with the change saved.
    Activate(restoredOpened);
    form->Action(QStringLiteral("LabelSaveItem"))->trigger();
    std::unique_ptr<TLabel> saved = OpenLabelFile(path);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->Objects().size(), originalCount + 1);
    EXPECT_EQ(CopyFiles().size(), 1);  // the never-saved label's, now this designer's

    // Taken over: a third start while this one runs offers nothing.
    EXPECT_TRUE(RecoveryStore().TakeLeftovers().empty());
}

TEST_F(RecoveryTest, NoDeletesTheLeftoverCopy)
{
    TMDIChild* child = form->NewLabel();
    Draw(child, *form);
    Tick();
    ASSERT_EQ(CopyFiles().size(), 1);
    form.reset();

    prompter->offerAnswer = Answer::No;
    form = std::make_unique<TMainForm>();
    form->OfferRecoveryCopies();
    EXPECT_EQ(prompter->questions.size(), 1);
    EXPECT_TRUE(form->Children().isEmpty());
    EXPECT_TRUE(CopyFiles().isEmpty());
    form.reset();
    form = std::make_unique<TMainForm>();
    form->OfferRecoveryCopies();
    EXPECT_EQ(prompter->questions.size(), 1);
}

TEST_F(RecoveryTest, DamagedCopyIsReportedAndKept)
{
    // What a killed designer left: its lock file gone with it, one copy whose
    // label breaks off and one file that is no copy at all.
    const QString stale = QDir(RecoveryStore::DefaultFolder()).filePath(QStringLiteral("1-1"));
    ASSERT_TRUE(QDir().mkpath(stale));
    auto put = [&](const char* name, const QByteArray& bytes) {
        QFile f(QDir(stale).filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    put("1.copy", R"({"original":"/labels/broken.tgl","neverSaved":false,"written":"2026-01-02T03:04:05.000Z"})"
                  "\n\x01");
    put("2.copy", "no header here");

    form->OfferRecoveryCopies();
    ASSERT_EQ(prompter->questions.size(), 1);
    EXPECT_TRUE(prompter->questions.front().contains(QStringLiteral("/labels/broken.tgl")));
    EXPECT_TRUE(form->Children().isEmpty());
    ASSERT_EQ(prompter->messages.size(), 1);
    EXPECT_TRUE(prompter->messages.front().contains(QStringLiteral("broken.tgl")));
    // Neither is destroyed: the damaged copy is this designer's now, the
    // other file stays where it was.
    EXPECT_EQ(CopyFiles().size(), 2);
}

TEST_F(RecoveryTest, UnwritableRecoveryFolderLeavesEditingAlone)
{
    // A plain file where the folder should be: not even root can write there.
    {
        QFile blocker(RecoveryStore::DefaultFolder());
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    const QString path = Example(QStringLiteral("box.tgl"));
    ASSERT_TRUE(form->OpenLabelFile(path));
    TMDIChild* child = form->ActiveChild();
    const size_t count = child->Label().Objects().size();
    Draw(child, *form);
    Tick();
    auto* status = form->findChild<QLabel*>(QStringLiteral("StatusLine"));
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->text().contains(QStringLiteral("box.tgl"))) << status->text().toStdString();
    EXPECT_TRUE(prompter->messages.isEmpty());
    EXPECT_TRUE(child->Label().IsModified());

    // Editing and saving go on as before.
    Draw(child, *form, QPoint(80, 80));
    EXPECT_EQ(child->Label().Objects().size(), count + 2);
    form->Action(QStringLiteral("LabelSaveItem"))->trigger();
    EXPECT_FALSE(child->Label().IsModified());

    // Once the folder can be written again the note goes.
    QFile::remove(RecoveryStore::DefaultFolder());
    Draw(child, *form, QPoint(120, 120));
    Tick();
    EXPECT_TRUE(status->text().isEmpty());
    EXPECT_EQ(CopyFiles().size(), 1);
}

}  // namespace
