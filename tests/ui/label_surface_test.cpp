// The editing surface driven by real mouse and key events on the widget:
// drawing tools, selection, drags and resizes, arrow keys, delete, paste
// and the question before closing, each checked on the label and its undo
// history.
#include "core/prompter.h"
#include "editor/editor_grid.h"
#include "editor/label_surface.h"
#include "editor/mdi_child.h"
#include "editor/selection_frame.h"
#include "model/label.h"
#include "model/rectangle.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace {

// Counts the questions a closing window asks and answers No.
class CountingPrompter : public Prompter {
public:
    int asked = 0;
    void message(const QString&, const QString&) override {}
    Answer retryCancel(const QString&, const QString&) override { return Answer::Cancel; }
    Answer yesNo(const QString&, const QString&) override { return Answer::No; }
    Answer yesNoCancel(const QString&, const QString&) override
    {
        ++asked;
        return Answer::No;
    }
    int chooseItem(const QString&, const QStringList&) override { return -1; }
};

// A move with the left button held, with modifiers QTest cannot give a move.
void DragTo(QWidget* widget, QPoint pos, Qt::KeyboardModifiers modifiers = {})
{
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(widget->mapToGlobal(pos)), Qt::NoButton,
                     Qt::LeftButton, modifiers);
    QApplication::sendEvent(widget, &move);
}

void Drag(QWidget* widget, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    DragTo(widget, (from + to) / 2, modifiers);
    DragTo(widget, to, modifiers);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
}

struct Box {
    int left, top, width, height;
    bool operator==(const Box&) const = default;
};
Box BoxOf(const TThermalObject& o) { return {o.LeftMM, o.TopMM, o.WidthMM, o.HeightMM}; }
std::ostream& operator<<(std::ostream& s, const Box& b)
{
    return s << "(" << b.left << "," << b.top << " " << b.width << "x" << b.height << ")";
}

class LabelSurfaceTest : public ::testing::Test {
protected:
    TLabel label;
    std::unique_ptr<TLabelSurface> surface;

    void SetUp() override
    {
        surface = std::make_unique<TLabelSurface>(label);
        surface->show();
    }
    // A box at 10 mm, 10 mm of 20 × 10 mm: pixels 80, 80, 160 × 80 at zoom 1.
    TThermalObject* AddBox(int left = 100, int top = 100, int width = 200, int height = 100)
    {
        auto box = std::make_unique<TRectangle>(&label);
        box->SetBoundsMM(left, top, width, height);
        box->ObjectName = QStringLiteral("Box%1").arg(label.Objects().size());
        TThermalObject* added = label.InsertObject(int(label.Objects().size()), std::move(box));
        label.UndoStack().clear();
        return added;
    }
    TThermalObject* At(int index) const { return label.Objects()[size_t(index)].get(); }
};

TEST_F(LabelSurfaceTest, RectangleToolClickMakesTenBySixMillimetresAtAnyZoom)
{
    for (double zoom : {0.5, 1.0, 4.0}) {
        SCOPED_TRACE(zoom);
        label.Clear();
        surface->SetZoom(zoom);
        surface->SetTool(toolRectangle);
        QTest::mouseClick(surface.get(), Qt::LeftButton, {}, QPoint(int(40 * zoom), int(24 * zoom)));
        ASSERT_EQ(label.Objects().size(), 1u);
        EXPECT_EQ(BoxOf(*At(0)), (Box{50, 30, 100, 60}));
        EXPECT_EQ(At(0)->Type, otRectangle);
        EXPECT_EQ(surface->Tool(), toolArrow);  // one use, then the arrow again
        ASSERT_EQ(surface->Selection().size(), 1u);
        EXPECT_EQ(surface->Selection().front(), At(0));
        EXPECT_EQ(label.UndoStack().count(), 1);
    }
}

TEST_F(LabelSurfaceTest, DrawingToolsMakeTheirKinds)
{
    struct Case {
        int tool;
        ObjectType type;
        bool counter;
    };
    const Case cases[] = {
        {toolLine, otLine, false},         {toolText, otNumerator, false},
        {toolCounter, otNumerator, true},  {toolAdvancedCounter, otAdvancedNumerator, true},
        {toolAdvancedText, otAdvancedNumerator, false}, {toolBarCode, otBarCode, false},
        {toolDateTime, otDateTimeTxt, false}, {toolTextTT, otTextTT, false},
        {toolAdvancedTextTT, otAdvancedTextTT, false}, {toolAdvancedBarCode, otAdvancedBarCode, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        label.Clear();
        surface->SetTool(c.tool);
        Drag(surface.get(), QPoint(8, 8), QPoint(168, 88));
        ASSERT_EQ(label.Objects().size(), 1u);
        EXPECT_EQ(At(0)->Type, c.type);
        EXPECT_EQ(At(0)->IsNumerator, c.counter);
        EXPECT_EQ(At(0)->ObjectName, QStringLiteral("Komponent 1"));
    }
}

TEST_F(LabelSurfaceTest, RectangleNearTheRightEdgeAtFourHundredPercentStaysOnTheSheet)
{
    surface->SetZoom(4);
    surface->SetTool(toolRectangle);
    QTest::mouseClick(surface.get(), Qt::LeftButton, {}, QPoint(surface->width() - 10, 10));
    ASSERT_EQ(label.Objects().size(), 1u);
    EXPECT_EQ(At(0)->WidthMM, 100);
    EXPECT_EQ(At(0)->LeftMM + At(0)->WidthMM, label.WidthMM);
}

// With snapping on a 2 mm grid (16 pixels at zoom 1) a drawn box takes the
// nearest grid lines for both corners, and a drag moves by whole steps.
TEST_F(LabelSurfaceTest, SnappingPullsDrawnCornersAndDragsToTheGrid)
{
    const GridSettings saved = EditorGrid();
    EditorGrid().snap = true;
    surface->SetTool(toolRectangle);
    Drag(surface.get(), QPoint(13, 20), QPoint(101, 70));
    ASSERT_EQ(label.Objects().size(), 1u);
    EXPECT_EQ(BoxOf(*At(0)), (Box{20, 20, 100, 60}));  // 16,16 to 96,64 pixels
    Drag(surface.get(), QPoint(40, 40), QPoint(61, 45));
    EXPECT_EQ(BoxOf(*At(0)), (Box{40, 20, 100, 60}));  // left 16 + 21 = 37 -> 32 pixels, top 21 -> 16
    EditorGrid() = saved;
}

TEST_F(LabelSurfaceTest, JitterWithinTheDeadZoneMovesNothing)
{
    TThermalObject* box = AddBox();
    const Box before = BoxOf(*box);
    Drag(surface.get(), QPoint(100, 100), QPoint(104, 96));
    EXPECT_EQ(BoxOf(*At(0)), before);
    EXPECT_EQ(label.UndoStack().count(), 0);
    EXPECT_FALSE(label.IsModified());
}

TEST_F(LabelSurfaceTest, DragIsOneUndoRecordAndUndoPutsTheObjectsBack)
{
    AddBox();
    AddBox(300, 250, 100, 100);
    QTest::mouseClick(surface.get(), Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseClick(surface.get(), Qt::LeftButton, Qt::ShiftModifier, QPoint(260, 220));
    ASSERT_EQ(surface->Selection().size(), 2u);
    Drag(surface.get(), QPoint(100, 100), QPoint(140, 116));
    EXPECT_EQ(BoxOf(*At(0)), (Box{150, 120, 200, 100}));
    EXPECT_EQ(BoxOf(*At(1)), (Box{350, 270, 100, 100}));
    EXPECT_EQ(label.UndoStack().count(), 1);
    EXPECT_EQ(surface->Selection().size(), 2u);  // the selection follows the edited copies

    label.UndoStack().undo();
    EXPECT_EQ(BoxOf(*At(0)), (Box{100, 100, 200, 100}));
    EXPECT_EQ(BoxOf(*At(1)), (Box{300, 250, 100, 100}));
}

TEST_F(LabelSurfaceTest, DragTowardTheEdgeStopsWithTheLeftmostObjectKeepingDistances)
{
    AddBox(40, 100, 100, 100);
    AddBox(200, 100, 100, 100);
    surface->SelectAll();
    Drag(surface.get(), QPoint(180, 100), QPoint(20, 100));
    EXPECT_EQ(At(0)->LeftMM, 0);
    EXPECT_EQ(At(1)->LeftMM, 160);
}

TEST_F(LabelSurfaceTest, CtrlDragKeepsToTheLongerAxis)
{
    AddBox();
    Drag(surface.get(), QPoint(100, 100), QPoint(140, 110), Qt::ControlModifier);
    EXPECT_EQ(BoxOf(*At(0)), (Box{150, 100, 200, 100}));
}

TEST_F(LabelSurfaceTest, ResizeByHandleIsOneUndoRecord)
{
    AddBox();
    QTest::mouseClick(surface.get(), Qt::LeftButton, {}, QPoint(100, 100));
    const QRect frame = surface->FrameOf(*At(0));
    const QPoint corner = HandleRect(frame, hBottomRight).center();
    Drag(surface.get(), corner, corner + QPoint(40, 8));
    EXPECT_EQ(BoxOf(*At(0)), (Box{100, 100, 250, 110}));
    EXPECT_EQ(label.UndoStack().count(), 1);
    label.UndoStack().undo();
    EXPECT_EQ(BoxOf(*At(0)), (Box{100, 100, 200, 100}));
}

// The step is in pixels of the view; the object keeps tenths of a
// millimetre, so the box lands on the tenth nearest to the moved frame.
TEST_F(LabelSurfaceTest, ArrowKeysMoveByTheZoomStepOneRecordPerPress)
{
    struct Case {
        double zoom;
        Qt::KeyboardModifiers modifiers;
        int left;  // after one press from 100 (0.1 mm)
    };
    const Case cases[] = {
        {1, {}, 101}, {0.5, {}, 100}, {0.5, Qt::ShiftModifier, 118}, {2, {}, 101}, {4, {}, 101}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        label.Clear();
        AddBox();
        surface->SetZoom(c.zoom);
        surface->AddToSelection(At(0), true);
        QTest::keyClick(surface.get(), Qt::Key_Right, c.modifiers);
        QTest::keyClick(surface.get(), Qt::Key_Down, c.modifiers);
        EXPECT_EQ(At(0)->LeftMM, c.left);
        EXPECT_EQ(At(0)->TopMM, c.left);
        EXPECT_EQ(label.UndoStack().count(), c.left == 100 ? 0 : 2);
    }
}

TEST_F(LabelSurfaceTest, ArrowKeyStopsAtTheSheetEdge)
{
    AddBox(0, 100, 100, 100);
    surface->AddToSelection(At(0), true);
    QTest::keyClick(surface.get(), Qt::Key_Left);
    EXPECT_EQ(At(0)->LeftMM, 0);
    EXPECT_EQ(label.UndoStack().count(), 0);
}

TEST_F(LabelSurfaceTest, DeleteAndUndoRestoreTheObjectsInPlace)
{
    AddBox();
    AddBox(300, 250, 100, 100);
    AddBox(400, 50, 50, 50);
    surface->AddToSelection(At(0), true);
    surface->AddToSelection(At(2));
    QTest::keyClick(surface.get(), Qt::Key_Delete);
    ASSERT_EQ(label.Objects().size(), 1u);
    EXPECT_EQ(At(0)->ObjectName, QStringLiteral("Box1"));
    EXPECT_TRUE(surface->Selection().empty());
    EXPECT_EQ(label.UndoStack().count(), 1);
    label.UndoStack().undo();
    ASSERT_EQ(label.Objects().size(), 3u);
    EXPECT_EQ(At(0)->ObjectName, QStringLiteral("Box0"));
    EXPECT_EQ(At(2)->ObjectName, QStringLiteral("Box2"));
    EXPECT_EQ(BoxOf(*At(2)), (Box{400, 50, 50, 50}));
}

TEST_F(LabelSurfaceTest, PastingThreeTimesStepsHalfAMillimetreEachTime)
{
    AddBox();
    surface->AddToSelection(At(0), true);
    surface->CopySelected();
    for (int i = 1; i <= 3; ++i) {
        surface->Paste();
        ASSERT_EQ(label.Objects().size(), size_t(i + 1));
        EXPECT_EQ(BoxOf(*At(i)), (Box{100 + 5 * i, 100 + 5 * i, 200, 100}));
        ASSERT_EQ(surface->Selection().size(), 1u);
        EXPECT_EQ(surface->Selection().front(), At(i));
    }
    // Names and ids stay unique; the first paste renames the copy of Box0.
    QSet<QString> names;
    QSet<int> ids;
    for (const auto& o : label.Objects()) {
        names.insert(o->ObjectName);
        ids.insert(o->ID);
    }
    EXPECT_EQ(names.size(), 4);
    EXPECT_EQ(ids.size(), 4);
    EXPECT_EQ(label.UndoStack().count(), 3);
    label.UndoStack().undo();
    EXPECT_EQ(label.Objects().size(), 3u);
}

TEST_F(LabelSurfaceTest, PastedImageBecomesAPictureAtTheCorner)
{
    QImage image(40, 24, QImage::Format_RGB32);
    image.fill(Qt::black);
    QGuiApplication::clipboard()->setImage(image);
    surface->Paste();
    ASSERT_EQ(label.Objects().size(), 1u);
    EXPECT_EQ(At(0)->Type, otBitmapPicture);
    EXPECT_EQ(At(0)->LeftMM, 0);
    EXPECT_EQ(At(0)->TopMM, 0);
    EXPECT_EQ(At(0)->ObjectName, QStringLiteral("Komponent 1"));
    EXPECT_EQ(label.UndoStack().count(), 1);
}

TEST_F(LabelSurfaceTest, CopyLeavesTheLabelUnchanged)
{
    AddBox();
    label.ClearModified();
    surface->AddToSelection(At(0), true);
    surface->CopySelected();
    EXPECT_FALSE(label.IsModified());
}

TEST_F(LabelSurfaceTest, RubberBandSelectsTheObjectsItTouches)
{
    AddBox();
    AddBox(300, 250, 100, 100);
    AddBox(500, 50, 50, 50);
    Drag(surface.get(), QPoint(10, 10), QPoint(250, 210));
    ASSERT_EQ(surface->Selection().size(), 2u);
    EXPECT_EQ(surface->Selection()[0], At(0));
    EXPECT_EQ(surface->Selection()[1], At(1));
    QTest::mouseClick(surface.get(), Qt::LeftButton, {}, QPoint(5, 300));
    EXPECT_TRUE(surface->Selection().empty());
}

TEST_F(LabelSurfaceTest, ShiftClickDeselectsOnlyThatObject)
{
    AddBox();
    AddBox(300, 250, 100, 100);
    surface->SelectAll();
    QTest::mouseClick(surface.get(), Qt::LeftButton, Qt::ShiftModifier, QPoint(100, 100));
    ASSERT_EQ(surface->Selection().size(), 1u);
    EXPECT_EQ(surface->Selection().front(), At(1));
}

TEST_F(LabelSurfaceTest, ZOrderCommandsReorderTheLabel)
{
    AddBox();
    AddBox(300, 250, 100, 100);
    AddBox(400, 50, 50, 50);
    surface->AddToSelection(At(0), true);
    surface->BringToFront();
    EXPECT_EQ(At(2)->ObjectName, QStringLiteral("Box0"));
    surface->AddToSelection(At(1), true);
    surface->AddToSelection(At(0));
    surface->SendToBack();
    EXPECT_EQ(At(0)->ObjectName, QStringLiteral("Box2"));
    EXPECT_EQ(At(1)->ObjectName, QStringLiteral("Box1"));
    EXPECT_EQ(At(2)->ObjectName, QStringLiteral("Box0"));
    EXPECT_EQ(label.UndoStack().count(), 2);
}

TEST_F(LabelSurfaceTest, RightClickSelectsTheObjectAndItsMenuDeletes)
{
    AddBox();
    AddBox(300, 250, 100, 100);
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (action->text() == QStringLiteral("Usuń"))
                action->trigger();
        menu->close();
    });
    QTest::mouseClick(surface.get(), Qt::RightButton, {}, QPoint(260, 220));
    ASSERT_EQ(label.Objects().size(), 1u);
    EXPECT_EQ(At(0)->ObjectName, QStringLiteral("Box0"));
    EXPECT_EQ(label.UndoStack().count(), 1);
}

class CloseQueryTest : public ::testing::Test {
protected:
    std::shared_ptr<CountingPrompter> prompter = std::make_shared<CountingPrompter>();
    std::shared_ptr<Prompter> previous;
    void SetUp() override { previous = InstallPrompter(prompter); }
    void TearDown() override { InstallPrompter(previous); }
};

// A click on empty space edits nothing, so closing does not ask to save.
TEST_F(CloseQueryTest, AfterAMereClickTheWindowClosesWithoutAsking)
{
    auto label = std::make_unique<TLabel>();
    label->Add(std::make_unique<TRectangle>(label.get()));
    auto* window = new TMDIChild(std::move(label));
    window->show();
    QTest::mouseClick(&window->Surface(), Qt::LeftButton, {}, QPoint(300, 200));
    QTest::mouseClick(&window->Surface(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(window->close());
    EXPECT_EQ(prompter->asked, 0);
}

TEST_F(CloseQueryTest, AfterAnEditClosingAsks)
{
    auto* window = new TMDIChild(std::make_unique<TLabel>());
    window->show();
    window->Surface().SetTool(toolRectangle);
    QTest::mouseClick(&window->Surface(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(window->close());  // answered No
    EXPECT_EQ(prompter->asked, 1);
}

TEST(SelectionFrameGeometry, SnappedRightEdgeRoundsHalfAStepDown)
{
    GridSettings grid;
    grid.snap = true;
    const QRect start(0, 0, 80, 40);
    for (auto [pointer, right] : {std::pair{100, 96}, {104, 96}, {105, 112}}) {
        SCOPED_TRACE(pointer);
        const QRect r = ResizedRect(start, hRight, QPoint(pointer - 80, 0), 1.0, QSize(480, 320), grid);
        EXPECT_EQ(r.left() + r.width(), right);
    }
}

}  // namespace
