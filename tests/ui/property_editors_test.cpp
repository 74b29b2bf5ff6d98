// The registry of property dialogs, with a fake dialog standing in for the
// real ones: the kind decides the dialog, OK commits the edited copy as one
// undo record, Cancel changes nothing.
#include "model/label.h"
#include "model/label_notifier.h"
#include "model/rectangle.h"
#include "ui/property_editors.h"

#include <QSignalSpy>
#include <QUndoStack>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct Seen {
    int opened = 0;
    QWidget* parent = nullptr;
    const TThermalObject* edited = nullptr;
};

// Moves the object 5 mm to the right and answers as told.
class FakeEditor : public PropertyEditor {
public:
    FakeEditor(Seen& seen, bool accept) : m_seen(seen), m_accept(accept) {}
    bool Edit(TThermalObject& copy) override
    {
        ++m_seen.opened;
        m_seen.edited = &copy;
        copy.SetLeftMM(copy.LeftMM + 50);
        return m_accept;
    }

private:
    Seen& m_seen;
    bool m_accept;
};

class PropertyEditorsTest : public ::testing::Test {
protected:
    TLabel label;
    Seen seen;
    QWidget window;
    TThermalObject* box = nullptr;

    void SetUp() override
    {
        auto made = std::make_unique<TRectangle>(&label);
        made->SetBoundsMM(100, 100, 200, 100);
        label.InsertObject(0, std::make_unique<TRectangle>(&label));
        box = label.InsertObject(1, std::move(made));
        label.UndoStack().clear();
    }
    void TearDown() override { PropertyEditors::Unregister(otRectangle); }

    void RegisterFake(bool accept)
    {
        PropertyEditors::Register(otRectangle, [this, accept](QWidget* parent) {
            seen.parent = parent;
            return std::make_unique<FakeEditor>(seen, accept);
        });
    }
};

TEST_F(PropertyEditorsTest, OkCommitsTheEditedCopyAsOneUndoRecord)
{
    RegisterFake(true);
    QSignalSpy changed(&label.Notifier(), &TLabelNotifier::objectChanged);
    EXPECT_TRUE(PropertyEditors::Open(*box, &window));
    EXPECT_EQ(seen.opened, 1);
    EXPECT_EQ(seen.parent, &window);
    EXPECT_NE(seen.edited, box);  // a copy, not the object itself
    EXPECT_EQ(label.Objects()[1].get(), seen.edited);
    EXPECT_EQ(label.Objects()[1]->LeftMM, 150);
    EXPECT_EQ(label.UndoStack().count(), 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().first().toInt(), 1);

    label.UndoStack().undo();
    EXPECT_EQ(label.Objects()[1].get(), box);
    EXPECT_EQ(box->LeftMM, 100);
}

TEST_F(PropertyEditorsTest, CancelChangesNothing)
{
    RegisterFake(false);
    EXPECT_FALSE(PropertyEditors::Open(*box, &window));
    EXPECT_EQ(seen.opened, 1);
    EXPECT_EQ(label.Objects()[1].get(), box);
    EXPECT_EQ(box->LeftMM, 100);
    EXPECT_EQ(label.UndoStack().count(), 0);
}

TEST_F(PropertyEditorsTest, TheKindDecidesTheDialog)
{
    EXPECT_FALSE(PropertyEditors::Has(otRectangle));
    EXPECT_FALSE(PropertyEditors::Open(*box, &window));  // no dialog for the kind
    RegisterFake(true);
    EXPECT_TRUE(PropertyEditors::Has(otRectangle));
    EXPECT_FALSE(PropertyEditors::Has(otLine));
    TRectangle line(&label, otLine);
    EXPECT_FALSE(PropertyEditors::Open(line, &window));
    EXPECT_EQ(seen.opened, 0);

    // A later registration replaces the earlier one.
    RegisterFake(false);
    EXPECT_FALSE(PropertyEditors::Open(*box, &window));
    EXPECT_EQ(seen.opened, 1);
}

// A new object is edited before it joins a label; joining is the record.
TEST_F(PropertyEditorsTest, ANewObjectIsEditedItself)
{
    RegisterFake(true);
    TRectangle fresh(&label);
    EXPECT_TRUE(PropertyEditors::Open(fresh, &window));
    EXPECT_EQ(seen.edited, &fresh);
    EXPECT_EQ(fresh.LeftMM, 50);
    EXPECT_EQ(label.UndoStack().count(), 0);
}

}  // namespace
