// The questions before printing: which objects get a row, the end value of
// a counter as the number of labels, "do not print", the checks that keep
// the window open, and the keys a check-letter counter takes.
#include "model/check_letters.h"
#include "model/label.h"
#include "core/ini_file.h"
#include "model/date_time_text.h"
#include "model/numerator.h"
#include "model/print_state.h"
#include "support/test_env.h"
#include "ui/dialog_test_support.h"
#include "ui/modal_helper.h"
#include "ui/print/ask_form.h"
#include "ui/print/check_letter_edit.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUndoStack>

namespace {

class AskFormTest : public HomeTest {
protected:
    ScopedRecordingPrompter prompter;
    RecordedBoxes boxes;
    TLabel label;
    PrintState state;
    TAskForm form;

    TThermalObject* Counter(const QString& name, const QString& text, int step)
    {
        auto* counter = label.Add(std::make_unique<TNumerator>(&label));
        counter->ObjectName = name;
        counter->IsNumerator = true;
        counter->Step = step;
        counter->Ask = true;
        counter->SetText(text);
        return counter;
    }
    // The row edits of row n (0-based): value, end value.
    QLineEdit* ValueEdit(int n) { return RowEdits(n).first; }
    QLineEdit* EndEdit(int n) { return RowEdits(n).second; }
    std::pair<QLineEdit*, QLineEdit*> RowEdits(int n)
    {
        QList<QLineEdit*> edits;
        for (QLineEdit* e : form.findChildren<QLineEdit*>())
            if (e->geometry().top() == 20 * n + 3)
                edits << e;
        std::sort(edits.begin(), edits.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
        EXPECT_EQ(edits.size(), 2);
        return {edits.value(0), edits.value(1)};
    }
    QCheckBox* DontPrint(int n) { return form.findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(n + 1)); }

    // Shows the window with `steps` inside it; true when it was confirmed.
    bool Ask(const std::function<void()>& steps, bool* stillOpen = nullptr)
    {
        return RunDialog(form, steps, [&] { return form.AskValuesBeforePrint(label, state); }, stillOpen);
    }
    void ClickOk() { QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton); }
};

TEST_F(AskFormTest, ALabelWithoutAskedObjectsGoesOnWithoutTheWindow)
{
    Counter(QStringLiteral("Sztuki"), QStringLiteral("1"), 1)->Ask = false;
    bool shown = false;
    OnNextModal([&shown](QDialog* d) {
        shown = true;
        d->reject();
    });
    EXPECT_TRUE(form.AskValuesBeforePrint(label, state));
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);
}

TEST_F(AskFormTest, TheEndValueOfACounterGivesTheNumberOfLabels)
{
    struct Case {
        const char *start, *end;
        int step;
        int labels;
    };
    const Case cases[] = {
        {"0005", "0009", 2, 3},
        {"0009", "0005", 2, 3},   // counting down counts the same
        {"A-0005", "A-0010", 1, 6},  // other characters are skipped
        {"7", "7", 5, 1},
    };
    Counter(QStringLiteral("Sztuki"), QString(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        TThermalObject* counter = label.Objects()[0].get();
        counter->Step = c.step;
        counter->SetText(QLatin1String(c.start));
        state.PrintQuantity = 99;
        EXPECT_TRUE(Ask([&] {
            EXPECT_EQ(ValueEdit(0)->text(), QLatin1String(c.start));
            EXPECT_TRUE(EndEdit(0)->isVisibleTo(&form));
            EndEdit(0)->setText(QLatin1String(c.end));
            ClickOk();
        }));
        EXPECT_EQ(state.PrintQuantity, c.labels);
    }
}

TEST_F(AskFormTest, DoNotPrintHidesTheObjectAndLeavesItOutOfTheNumberOfLabels)
{
    TThermalObject* first = Counter(QStringLiteral("Paleta"), QStringLiteral("0005"), 2);
    Counter(QStringLiteral("Karton"), QStringLiteral("0001"), 1);
    state.PrintQuantity = 42;
    EXPECT_TRUE(Ask([&] {
        EndEdit(0)->setText(QStringLiteral("0009"));
        EndEdit(1)->setText(QStringLiteral("0010"));
        QTest::mouseClick(DontPrint(0), Qt::LeftButton);
        ClickOk();
    }));
    // The second counter is the first printed one with an end value.
    EXPECT_EQ(state.PrintQuantity, 10);
    EXPECT_TRUE(label.Objects()[0]->Invisible);
    EXPECT_FALSE(label.Objects()[1]->Invisible);
    // The change went through the label's edits: it can be undone.
    // Only the changed object was replaced.
    EXPECT_EQ(label.UndoStack().count(), 1);
    label.UndoStack().undo();
    EXPECT_EQ(label.Objects()[0].get(), first);
    EXPECT_FALSE(first->Invisible);
}

TEST_F(AskFormTest, NewValuesGoIntoTheObjectsOnOkAndNowhereOnCancel)
{
    auto* text = label.Add(std::make_unique<TNumerator>(&label));
    text->ObjectName = QStringLiteral("Opis");
    text->Ask = true;
    text->SetText(QStringLiteral("stary"));
    EXPECT_FALSE(Ask([&] {
        ValueEdit(0)->setText(QStringLiteral("nowy"));
        EXPECT_FALSE(EndEdit(0)->isVisibleTo(&form));  // not a counter
        form.reject();
    }));
    EXPECT_EQ(label.Objects()[0]->GetText(), QStringLiteral("stary"));
    EXPECT_TRUE(Ask([&] {
        EXPECT_EQ(ValueEdit(0)->text(), QStringLiteral("stary"));
        ValueEdit(0)->setText(QStringLiteral("nowy"));
        ClickOk();
    }));
    EXPECT_EQ(label.Objects()[0]->GetText(), QStringLiteral("nowy"));
    // The rows are gone once the window closed.
    EXPECT_TRUE(form.findChildren<QCheckBox*>().isEmpty());
}

TEST_F(AskFormTest, ChecksKeepTheWindowOpen)
{
    auto* text = label.Add(std::make_unique<TNumerator>(&label));
    text->ObjectName = QStringLiteral("Kod");
    text->Ask = true;
    text->LengthControl = true;
    text->TextLength = 4;
    text->SetText(QStringLiteral("ABCDEF"));  // longer than allowed already
    bool open = false;
    EXPECT_FALSE(Ask([&] {
        // The value held is shown whole, not cut to the limit.
        EXPECT_EQ(ValueEdit(0)->text(), QStringLiteral("ABCDEF"));
        ClickOk();
    }, &open));
    EXPECT_TRUE(open);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Długość tekstu jest większa od maksymalnej"));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Uwaga"));

    // A counter value without a digit cannot give a number of labels.
    label.Clear();
    boxes.shown.clear();
    Counter(QStringLiteral("Partia"), QStringLiteral("abc"), 1);
    EXPECT_FALSE(Ask([&] {
        EndEdit(0)->setText(QStringLiteral("12"));
        ClickOk();
    }, &open));
    EXPECT_TRUE(open);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("Partia: \"abc\""))) << boxes.shown[0].text.toStdString();
    EXPECT_EQ(label.Objects()[0]->GetText(), QStringLiteral("abc"));
}

TEST_F(AskFormTest, ACheckLetterCounterIsCheckedOnlyWhenPrinted)
{
    TThermalObject* lg = Counter(QStringLiteral("LG"), WithCheckLetters(QStringLiteral("103AB00005")), 1);
    ASSERT_TRUE(lg->IsCheckLetterCounter());
    bool open = false;
    EXPECT_FALSE(Ask([&] {
        EXPECT_EQ(ValueEdit(0)->text(), QStringLiteral("103AB00005"));
        ValueEdit(0)->setText(QStringLiteral("113AB00005"));  // month 13
        ClickOk();
    }, &open));
    EXPECT_TRUE(open);
    ASSERT_EQ(prompter->prompts.size(), 1u);
    EXPECT_EQ(prompter->prompts[0].caption, QStringLiteral("Numerator LG"));
    EXPECT_EQ(prompter->prompts[0].text, QStringLiteral("Niewłaściwy numer miesiąca: 13"));

    // Not printed: neither check applies, and the value is kept as it was.
    prompter->prompts.clear();
    EXPECT_TRUE(Ask([&] {
        ValueEdit(0)->setText(QStringLiteral("113AB00005"));
        QTest::mouseClick(DontPrint(0), Qt::LeftButton);
        ClickOk();
    }));
    EXPECT_TRUE(prompter->prompts.empty());
    EXPECT_TRUE(label.Objects()[0]->Invisible);

    // Printed and valid: the counter takes the printed form with its letters.
    label.Objects()[0]->Invisible = false;
    EXPECT_TRUE(Ask([&] {
        ValueEdit(0)->setText(QStringLiteral("205CD00042"));
        EndEdit(0)->setText(QStringLiteral("205CD00044"));
        ClickOk();
    }));
    EXPECT_EQ(label.Objects()[0]->GetText(), WithCheckLetters(QStringLiteral("205CD00042")));
    EXPECT_EQ(state.PrintQuantity, 3);
}

TEST(CheckLetterKeys, EachPositionTakesWhatMayStandThere)
{
    struct Case {
        const char* text;
        int position;
        char typed;
        char put;  // 0: refused
    };
    const Case cases[] = {
        {"", 0, '7', '7'},          {"", 0, 'a', 0},
        {"1_2", 1, '1', '1'},       {"1_2", 1, '0', '0'},        {"1_5", 1, '1', 0},
        {"1_5", 1, '0', '0'},       {"1_5", 1, '2', 0},
        {"11", 2, '2', '2'},        {"11", 2, '3', 0},           {"10", 2, '0', 0},
        {"10", 2, '9', '9'},        {"01", 2, '9', 0},           {"01", 2, '2', '2'},
        {"00", 2, '0', 0},
        {"103", 3, 'x', 'X'},       {"103A", 4, 'B', 'B'},       {"103A", 4, '1', 0},
        {"103A", 4, '-', 0},        {"103AB", 5, '0', '0'},      {"103AB", 9, 'C', 0},
        {"103AB00005", 10, '1', 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " @" + std::to_string(c.position) + " " + c.typed);
        const std::optional<QChar> put = CheckLetterKey(QLatin1String(c.text), c.position, QLatin1Char(c.typed));
        if (c.put)
            EXPECT_EQ(put, QChar(QLatin1Char(c.put)));
        else
            EXPECT_FALSE(put.has_value());
    }
}

TEST(CheckLetterKeys, TheEditReplacesOneSelectedCharacterAtATime)
{
    TCheckLetterEdit edit;
    edit.setText(QStringLiteral("103AB00005"));
    edit.setFocus();
    edit.setSelection(0, 1);
    QTest::keyClicks(&edit, QStringLiteral("2x05"));  // "x" is refused at position 1
    EXPECT_EQ(edit.text(), QStringLiteral("205AB00005"));
    EXPECT_EQ(edit.selectedText(), QStringLiteral("A"));
    QTest::keyClicks(&edit, QStringLiteral("cd"));
    EXPECT_EQ(edit.text(), QStringLiteral("205CD00005"));
    QTest::keyClick(&edit, Qt::Key_Left);
    EXPECT_EQ(edit.selectedText(), QStringLiteral("D"));
    QTest::keyClick(&edit, Qt::Key_Backspace);  // ignored
    EXPECT_EQ(edit.text(), QStringLiteral("205CD00005"));
    QTest::keyClick(&edit, Qt::Key_End);
    QTest::keyClicks(&edit, QStringLiteral("9"));
    EXPECT_EQ(edit.text(), QStringLiteral("205CD00009"));
}

TEST_F(AskFormTest, ADateTakesThePickedDateAndItsText)
{
    auto* date = label.Add(std::make_unique<TDateTimeTxt>(&label));
    date->ObjectName = QStringLiteral("Data");
    date->Ask = true;
    date->DateFormat = QStringLiteral("dd.mm.yyyy");
    date->IsDate = true;
    date->SetText(QString());
    const QDateTime picked(QDate(2027, 3, 9), QTime(8, 0));
    EXPECT_TRUE(Ask([&] {
        auto* picker = form.findChild<QDateTimeEdit*>();
        ASSERT_TRUE(picker);
        picker->setDateTime(picked);
        ClickOk();
    }));
    EXPECT_EQ(label.Objects()[0]->Date, picked);
    EXPECT_EQ(label.Objects()[0]->GetText(), QStringLiteral("09.03.2027"));
    EXPECT_TRUE(label.Objects()[0]->IsDate);
}

TEST_F(AskFormTest, AlignedRightTheWindowTouchesTheDesktopsRightEdge)
{
    TIniFile::Program().WriteBool(QStringLiteral("Settings"), QStringLiteral("AskWindowAlignRight"), true);
    TAskForm right;  // the setting is read when the window is made
    Counter(QStringLiteral("Sztuki"), QStringLiteral("1"), 1);
    QRect frame;
    RunDialog(right, [&] {
        frame = right.frameGeometry();
        right.reject();
    }, [&] { return right.AskValuesBeforePrint(label, state); });
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(frame.right(), desktop.right());
}

}  // namespace
