// A label changed only through its edit calls: every change is announced
// with the right position, recorded once, and undone to the very bytes the
// label had before.
#include "model/label.h"
#include "model/label_file.h"
#include "model/label_notifier.h"
#include "model/line.h"
#include "model/numerator.h"
#include "model/rectangle.h"
#include "support/test_env.h"

#include <QSignalSpy>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace {

class LabelEdits : public HomeTest {
protected:
    TLabel label;
    TLabelNotifier& notifier = label.Notifier();
    QSignalSpy added{&notifier, &TLabelNotifier::objectAdded};
    QSignalSpy removed{&notifier, &TLabelNotifier::objectRemoved};
    QSignalSpy changed{&notifier, &TLabelNotifier::objectChanged};
    QSignalSpy reordered{&notifier, &TLabelNotifier::objectsReordered};
    QSignalSpy properties{&notifier, &TLabelNotifier::labelPropertiesChanged};
    QSignalSpy modified{&notifier, &TLabelNotifier::modifiedChanged};

    std::unique_ptr<TThermalObject> Text(const QString& name, const QString& text)
    {
        auto o = std::make_unique<TNumerator>(&label);
        o->ObjectName = name;
        o->SetBoundsMM(20, 30, 100, 40);
        o->SetText(text);
        return o;
    }
    std::unique_ptr<TThermalObject> Box(const QString& name)
    {
        auto o = std::make_unique<TRectangle>(&label);
        o->ObjectName = name;
        o->SetBoundsMM(100, 50, 200, 120);
        return o;
    }
    std::unique_ptr<TThermalObject> Bar(const QString& name)
    {
        auto o = std::make_unique<TLine>(&label);
        o->ObjectName = name;
        o->SetBoundsMM(10, 300, 400, 10);
        return o;
    }

    QStringList Names() const
    {
        QStringList out;
        for (const auto& o : label.Objects())
            out << o->ObjectName;
        return out;
    }

    // Every signal of one kind since the last look, as their index arguments.
    static std::vector<int> Take(QSignalSpy& spy)
    {
        std::vector<int> out;
        for (const QList<QVariant>& call : spy)
            out.push_back(call.isEmpty() ? -1 : call.first().toInt());
        spy.clear();
        return out;
    }
    using Calls = std::vector<int>;
};

TEST_F(LabelEdits, EveryEditIsAnnouncedWithItsPosition)
{
    TThermalObject* text = label.InsertObject(0, Text("Tekst", "ABC"));
    ASSERT_NE(text, nullptr);
    label.InsertObject(1, Box("Ramka"));
    label.InsertObject(1, Bar("Kreska"));  // between the two
    EXPECT_EQ(Names(), (QStringList{"Tekst", "Kreska", "Ramka"}));
    EXPECT_EQ(Take(added), (Calls{0, 1, 1}));
    EXPECT_EQ(text->Label(), &label);

    ASSERT_TRUE(label.MoveObject(2, 0));
    EXPECT_EQ(Names(), (QStringList{"Ramka", "Tekst", "Kreska"}));
    EXPECT_EQ(Take(reordered), (Calls{-1}));

    std::unique_ptr<TThermalObject> edited = text->Clone();
    edited->SetText("XYZ");
    edited->SetBoundsMM(40, 60, 100, 40);
    TThermalObject* copy = edited.get();
    ASSERT_TRUE(label.ReplaceObject(label.IndexOf(text), std::move(edited)));
    EXPECT_EQ(label.Objects()[1].get(), copy);
    EXPECT_EQ(copy->GetText(), "XYZ");
    EXPECT_EQ(copy->Label(), &label);
    EXPECT_EQ(label.IndexOf(text), -1);
    EXPECT_EQ(Take(changed), (Calls{1}));

    TLabelProperties values = label.Properties();
    values.WidthMM = 1000;
    values.Columns = 2;
    ASSERT_TRUE(label.SetProperties(values));
    EXPECT_EQ(label.WidthMM, 1000);
    EXPECT_EQ(label.Columns, 2);
    ASSERT_TRUE(label.SetPrinterModel(14));
    EXPECT_EQ(label.Printer, 14);
    EXPECT_EQ(label.DPI, 2);  // the 300-dpi class goes with the model
    EXPECT_EQ(Take(properties), (Calls{-1, -1}));

    ASSERT_TRUE(label.RemoveObject(2));
    EXPECT_EQ(Names(), (QStringList{"Ramka", "Tekst"}));
    EXPECT_EQ(Take(removed), (Calls{2}));

    EXPECT_EQ(label.UndoStack().count(), 8);
    // Undo announces the reverse of each edit, at the same positions.
    for (int i = 0; i < 8; ++i)
        label.UndoStack().undo();
    EXPECT_TRUE(label.Objects().empty());
    EXPECT_EQ(Take(added), (Calls{2}));              // the bar comes back
    EXPECT_EQ(Take(properties), (Calls{-1, -1}));
    EXPECT_EQ(Take(changed), (Calls{1}));
    EXPECT_EQ(Take(reordered), (Calls{-1}));
    EXPECT_EQ(Take(removed), (Calls{1, 1, 0}));      // the three insertions
}

TEST_F(LabelEdits, UndoAndRedoRestoreTheExactObjectsAndOrder)
{
    std::vector<QByteArray> states{WriteLabelRecord(label)};
    auto snap = [&] { states.push_back(WriteLabelRecord(label)); };
    TThermalObject* text = label.InsertObject(0, Text("Tekst", "ABC"));
    snap();
    label.InsertObject(1, Box("Ramka"));
    snap();
    label.InsertObject(0, Bar("Kreska"));
    snap();
    label.MoveObject(0, 2);
    snap();
    std::unique_ptr<TThermalObject> edited = text->Clone();
    edited->SetText("Zmieniony");
    edited->Orientation = 2;
    label.ReplaceObject(label.IndexOf(text), std::move(edited));
    snap();
    TLabelProperties values = label.Properties();
    values.HeightMM = 777;
    values.Port.Name = "COM2:";
    values.SaveToLog.Elements = {{1, "%s"}};
    label.SetProperties(values);
    snap();
    label.RemoveObject(1);
    snap();

    QUndoStack& stack = label.UndoStack();
    ASSERT_EQ(stack.count(), int(states.size()) - 1);
    for (size_t i = states.size() - 1; i > 0; --i) {
        stack.undo();
        EXPECT_EQ(WriteLabelRecord(label), states[i - 1]) << "undo to state " << i - 1;
    }
    for (size_t i = 1; i < states.size(); ++i) {
        stack.redo();
        EXPECT_EQ(WriteLabelRecord(label), states[i]) << "redo to state " << i;
    }
    // Undoing the replacement puts the very object back, not a likeness.
    stack.setIndex(4);
    EXPECT_EQ(label.Objects()[0].get(), text);
    EXPECT_EQ(text->GetText(), "ABC");
}

TEST_F(LabelEdits, TheOrderIsTheOneTheLabelReports)
{
    TThermalObject* a = label.InsertObject(0, Text("A", "1"));
    TThermalObject* b = label.InsertObject(1, Text("B", "2"));
    TThermalObject* c = label.InsertObject(2, Text("C", "3"));
    // The position decides the DPL field number and the graphic name.
    EXPECT_EQ(a->IndexInLabel(), 0);
    EXPECT_EQ(c->IndexInLabel(), 2);
    label.MoveObject(2, 0);
    EXPECT_EQ(Names(), (QStringList{"C", "A", "B"}));
    EXPECT_EQ(c->IndexInLabel(), 0);
    EXPECT_EQ(a->IndexInLabel(), 1);
    EXPECT_EQ(label.IndexOf(b), 2);
    label.MoveObject(0, 1);
    EXPECT_EQ(Names(), (QStringList{"A", "C", "B"}));
    label.UndoStack().undo();
    EXPECT_EQ(Names(), (QStringList{"C", "A", "B"}));
}

TEST_F(LabelEdits, TheTwentyFirstEditDropsTheOldest)
{
    ASSERT_EQ(TLabel::kUndoLimit, 20);
    for (int i = 1; i <= 21; ++i) {
        TLabelProperties values = label.Properties();
        values.WidthMM = 100 + i;
        label.SetProperties(values);
    }
    QUndoStack& stack = label.UndoStack();
    EXPECT_EQ(stack.count(), 20);
    while (stack.canUndo())
        stack.undo();
    EXPECT_EQ(label.WidthMM, 101);  // the first edit can no longer be undone
}

TEST_F(LabelEdits, ModifiedFollowsTheCleanStateOfTheStack)
{
    EXPECT_FALSE(label.IsModified());
    label.InsertObject(0, Box("Ramka"));
    EXPECT_TRUE(label.IsModified());
    label.UndoStack().undo();
    EXPECT_FALSE(label.IsModified());
    label.UndoStack().redo();
    EXPECT_TRUE(label.IsModified());
    EXPECT_EQ(Take(modified), (Calls{1, 0, 1}));

    label.ClearModified();  // saved here
    EXPECT_FALSE(label.IsModified());
    EXPECT_TRUE(label.UndoStack().isClean());
    label.UndoStack().undo();
    EXPECT_TRUE(label.IsModified());
    label.UndoStack().redo();
    EXPECT_FALSE(label.IsModified());
    EXPECT_EQ(Take(modified), (Calls{0, 1, 0}));
}

TEST_F(LabelEdits, EditsThatNameNothingRecordNothing)
{
    label.InsertObject(0, Box("Ramka"));
    added.clear();
    modified.clear();
    EXPECT_EQ(label.InsertObject(-1, Box("x")), nullptr);
    EXPECT_EQ(label.InsertObject(2, Box("x")), nullptr);
    EXPECT_EQ(label.InsertObject(0, nullptr), nullptr);
    EXPECT_FALSE(label.MoveObject(0, 0));
    EXPECT_FALSE(label.MoveObject(0, 1));
    EXPECT_FALSE(label.RemoveObject(1));
    EXPECT_FALSE(label.RemoveObject(-1));
    EXPECT_FALSE(label.ReplaceObject(1, Box("x")));
    EXPECT_FALSE(label.ReplaceObject(0, nullptr));
    EXPECT_FALSE(label.SetProperties(label.Properties()));
    EXPECT_FALSE(label.SetPrinterModel(label.Printer));
    EXPECT_FALSE(label.SetPrinterModel(200));
    EXPECT_EQ(label.UndoStack().count(), 1);
    EXPECT_EQ(label.Objects().size(), 1u);
    EXPECT_TRUE(added.isEmpty() && removed.isEmpty() && changed.isEmpty() && reordered.isEmpty()
                && properties.isEmpty() && modified.isEmpty());
}

// Building a label behind the records' back would leave them naming the
// wrong positions: the history goes, the unsaved change stays.
TEST_F(LabelEdits, BuildingTheLabelDirectlyDropsTheHistoryButNotTheChange)
{
    label.InsertObject(0, Box("Ramka"));
    label.Add(Bar("Kreska"));
    EXPECT_EQ(label.UndoStack().count(), 0);
    EXPECT_TRUE(label.IsModified());
    EXPECT_EQ(Names(), (QStringList{"Ramka", "Kreska"}));
}

}  // namespace
