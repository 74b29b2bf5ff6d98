// The layout tools: alignment, move all, the grid step typed in the grid
// dialog and the objects order, on the arithmetic and through the label
// window with its undo history.
#include "editor/editor_grid.h"
#include "editor/label_surface.h"
#include "editor/layout_dialogs.h"
#include "editor/layout_tools.h"
#include "model/label.h"
#include "model/rectangle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace {

std::ostream& operator<<(std::ostream& s, const LayoutBox& b)
{
    return s << "(" << b.left << "," << b.top << " " << b.width << "x" << b.height << ")";
}

TEST(AlignedBoxes, Cases)
{
    struct Case {
        const char* what;
        std::vector<LayoutBox> boxes;
        int horizontal, vertical;
        std::vector<LayoutBox> expected;
    };
    const Case cases[] = {
        {"centres follow the widest",
         {{100, 50, 400, 50}, {0, 100, 200, 50}}, alignCentres, alignNoChange,
         {{100, 50, 400, 50}, {200, 100, 200, 50}}},
        {"first of equally wide is the reference",
         {{10, 0, 100, 10}, {300, 0, 100, 10}, {0, 0, 50, 10}}, alignCentres, alignNoChange,
         {{10, 0, 100, 10}, {10, 0, 100, 10}, {35, 0, 50, 10}}},
        {"one object centred in a 60 mm label",
         {{30, 40, 200, 50}}, alignCentreInLabel, alignNoChange, {{200, 40, 200, 50}}},
        {"left and bottom sides",
         {{50, 10, 100, 100}, {30, 20, 50, 50}}, alignNearSides, alignFarSides,
         {{30, 10, 100, 100}, {30, 60, 50, 50}}},
        {"right and top sides",
         {{50, 10, 100, 100}, {30, 20, 50, 50}}, alignFarSides, alignNearSides,
         {{50, 10, 100, 100}, {100, 10, 50, 50}}},
        {"block centred vertically keeps its spacing",
         {{0, 0, 10, 100}, {0, 200, 10, 100}}, alignNoChange, alignCentreInLabel,
         {{0, 50, 10, 100}, {0, 250, 10, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AlignedBoxes(c.boxes, c.horizontal, c.vertical, 600, 400), c.expected);
    }
}

TEST(LimitedMoveAllOffset, ShortenedAtTheLabelEdges)
{
    const std::vector<LayoutBox> boxes = {{30, 100, 100, 50}, {400, 300, 150, 50}};
    EXPECT_EQ(LimitedMoveAllOffset(boxes, -50, 0, 600, 400), QPoint(-30, 0));
    EXPECT_EQ(LimitedMoveAllOffset(boxes, 80, 80, 600, 400), QPoint(50, 50));
    EXPECT_EQ(LimitedMoveAllOffset(boxes, 20, -40, 600, 400), QPoint(20, -40));
    // An object already beyond an edge stops the move toward it.
    EXPECT_EQ(LimitedMoveAllOffset({{-10, 0, 10, 10}}, -20, 0, 600, 400), QPoint(0, 0));
}

TEST(GridStepFromText, WholeMillimetresAtLeastOne)
{
    for (auto [text, step] : {std::pair{"2,5", 16}, {"2.6", 24}, {" 3 ", 24}, {"abc", 8}, {"0", 8}, {"-4", 8}}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(GridStepFromText(QLatin1String(text)), step);
    }
}

class LayoutSurfaceTest : public ::testing::Test {
protected:
    TLabel label;
    std::unique_ptr<TLabelSurface> surface = std::make_unique<TLabelSurface>(label);

    TThermalObject* Add(int left, int top, int width, int height, QColor color = Qt::black)
    {
        auto box = std::make_unique<TRectangle>(&label);
        box->SetBoundsMM(left, top, width, height);
        box->Color = color;
        box->ObjectName = QStringLiteral("Box%1").arg(label.Objects().size());
        return label.Add(std::move(box));
    }
    void Reload() { surface = std::make_unique<TLabelSurface>(label); }
    TThermalObject* At(int i) const { return label.Objects()[size_t(i)].get(); }
};

TEST_F(LayoutSurfaceTest, MoveAllIsOneRecordAndLeavesColouredObjectsInPlace)
{
    Add(30, 100, 100, 50);
    Add(200, 100, 100, 50);
    Add(300, 200, 100, 50, Qt::red);
    Reload();
    EXPECT_EQ(surface->MoveAll(-50, 20), QPoint(-30, 20));
    EXPECT_EQ(At(0)->LeftMM, 0);
    EXPECT_EQ(At(1)->LeftMM, 170);
    EXPECT_EQ(At(1)->TopMM, 120);
    EXPECT_EQ(At(2)->LeftMM, 300);
    EXPECT_EQ(label.UndoStack().count(), 1);
    label.UndoStack().undo();
    EXPECT_EQ(At(0)->LeftMM, 30);
    EXPECT_EQ(At(1)->TopMM, 100);
}

TEST_F(LayoutSurfaceTest, AlignMovesTheSelectionAsOneRecord)
{
    Add(100, 50, 400, 50);
    Add(0, 100, 200, 50);
    Reload();
    surface->SelectAll();
    surface->Align(alignCentres, alignNoChange);
    EXPECT_EQ(At(1)->LeftMM, 200);
    EXPECT_EQ(label.UndoStack().count(), 1);
    EXPECT_EQ(surface->Selection().size(), 2u);
}

TEST_F(LayoutSurfaceTest, ObjectsOrderChangesTheLabelOrderOnce)
{
    Add(0, 0, 10, 10);
    Add(0, 0, 10, 10);
    Add(0, 0, 10, 10);
    Reload();
    surface->SetObjectOrder({"Box2", "Box0", "Box1"});
    EXPECT_EQ(At(0)->ObjectName, QStringLiteral("Box2"));
    EXPECT_EQ(At(1)->ObjectName, QStringLiteral("Box0"));
    EXPECT_EQ(At(2)->ObjectName, QStringLiteral("Box1"));
    EXPECT_EQ(label.UndoStack().count(), 1);
    surface->SetObjectOrder({"Box2", "Box0", "Box1"});  // already so: no record
    EXPECT_EQ(label.UndoStack().count(), 1);
}

TEST_F(LayoutSurfaceTest, RotatingALabelByAQuarterTurnSwapsItsSidesAsOneRecord)
{
    Add(100, 50, 200, 100);
    Reload();
    surface->SelectAll();
    surface->RotateLabel(90);
    EXPECT_EQ(label.WidthMM, 400);
    EXPECT_EQ(label.HeightMM, 600);
    EXPECT_EQ(surface->size(), QSize(320, 480));
    EXPECT_EQ(At(0)->LeftMM, 50);
    EXPECT_EQ(At(0)->TopMM, 300);
    EXPECT_EQ(At(0)->WidthMM, 100);
    EXPECT_EQ(At(0)->HeightMM, 200);
    EXPECT_EQ(At(0)->Orientation, 4);
    EXPECT_EQ(surface->Rotations(), 1);
    EXPECT_EQ(surface->Selection().front(), At(0));  // the turned object stays selected
    EXPECT_EQ(label.UndoStack().count(), 1);
    label.UndoStack().undo();
    EXPECT_EQ(label.WidthMM, 600);
    EXPECT_EQ(At(0)->LeftMM, 100);
    EXPECT_EQ(At(0)->TopMM, 50);
    EXPECT_EQ(At(0)->Orientation, 1);
    // A half turn keeps the sheet and puts the object in the opposite corner.
    surface->RotateLabel(180);
    EXPECT_EQ(label.WidthMM, 600);
    EXPECT_EQ(At(0)->LeftMM, 300);
    EXPECT_EQ(At(0)->TopMM, 250);
    EXPECT_EQ(At(0)->Orientation, 3);
}

// The dialogs driven as the operator does: typed text, then OK.
TEST(LayoutDialogs, GridDialogStoresTheTypedStep)
{
    TGridForm form;
    GridSettings grid;
    QTimer::singleShot(0, &form, [&form] {
        auto* x = form.findChild<QLineEdit*>(QStringLiteral("XEdit"));
        auto* y = form.findChild<QLineEdit*>(QStringLiteral("YEdit"));
        EXPECT_EQ(x->text(), QStringLiteral("2"));  // 16/8 mm shown whole
        x->clear();
        QTest::keyClicks(x, QStringLiteral("2,5"));
        y->clear();
        QTest::keyClicks(y, QStringLiteral("2.6"));
        form.findChild<QCheckBox*>(QStringLiteral("SnapToGridChBox"))->click();
        QTest::mouseClick(form.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    ASSERT_TRUE(form.Run(grid));
    EXPECT_EQ(grid.stepX, 16);
    EXPECT_EQ(grid.stepY, 24);
    EXPECT_TRUE(grid.snap);
    EXPECT_FALSE(grid.visible);
}

TEST(LayoutDialogs, RotateDialogTurnsRightAsALeftTurnByTheRest)
{
    TRotateForm form;
    struct Case {
        int index;
        bool right;
        int angle;
    };
    for (const Case c : {Case{0, false, 90}, Case{0, true, 270}, Case{1, true, 180}, Case{2, true, 90}}) {
        SCOPED_TRACE(c.angle);
        QTimer::singleShot(0, &form, [&form, c] {
            auto* angle = form.findChild<QComboBox*>(QStringLiteral("AngleCBox"));
            EXPECT_EQ(angle->currentText(), QStringLiteral("90"));  // each run starts at a left turn by 90
            EXPECT_TRUE(form.findChild<QRadioButton*>(QStringLiteral("LeftRBtn"))->isChecked());
            angle->setCurrentIndex(c.index);
            if (c.right)
                form.findChild<QRadioButton*>(QStringLiteral("RightRBtn"))->click();
            QTest::mouseClick(form.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        EXPECT_EQ(form.Run(), c.angle);
    }
}

TEST(LayoutDialogs, MoveAllDialogGivesTenthsAndStartsAtZero)
{
    TMoveAllDlg dialog;
    QTimer::singleShot(0, &dialog, [&dialog] {
        dialog.findChild<QDoubleSpinBox*>(QStringLiteral("HorizontalEdit"))->setValue(-5.0);
        dialog.findChild<QDoubleSpinBox*>(QStringLiteral("VerticalEdit"))->stepUp();
        QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.Run(), QPoint(-50, 1));
    QTimer::singleShot(0, &dialog, [&dialog] {
        EXPECT_EQ(dialog.findChild<QDoubleSpinBox*>(QStringLiteral("HorizontalEdit"))->value(), 0.0);
        dialog.reject();
    });
    EXPECT_EQ(dialog.Run(), std::nullopt);
}

}  // namespace
