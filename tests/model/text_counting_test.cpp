#include "core/ini_file.h"
#include "model/check_letters.h"
#include "model/label_counters.h"
#include "text_fixture.h"

#include <QPainter>

namespace {

using Counting = TextLabelTest;

TEST_F(Counting, StepCountersMovesCountersAndRecomputesAdvancedObjects)
{
    TNumerator* lot = AddText(QStringLiteral("Lot"), QStringLiteral("LOT 0999"));
    lot->IsNumerator = true;
    lot->Step = 1;
    TNumerator* down = AddText(QStringLiteral("Down"), QStringLiteral("0"));
    down->IsNumerator = true;
    down->Step = -1;
    TNumerator* plain = AddText(QStringLiteral("Plain"), QStringLiteral("Nr 5"));
    plain->Step = 1;  // not a counter: stays
    auto* copy = AddText<TAdvancedNumerator>(QStringLiteral("Copy"), QString());
    copy->Sources[0] = QStringLiteral("Lot");
    lot->Clients.append(QStringLiteral("Copy"));

    StepCounters(label);
    EXPECT_EQ(lot->GetText(), QStringLiteral("LOT 1000"));
    EXPECT_EQ(down->GetText(), QStringLiteral("9"));
    EXPECT_EQ(plain->GetText(), QStringLiteral("Nr 5"));
    EXPECT_EQ(copy->GetText(), QStringLiteral("LOT 1000"));
    EXPECT_TRUE(lot->Modified());
    EXPECT_FALSE(plain->Modified());
}

TEST_F(Counting, CheckLetterCountersGetNewLettersAfterEachStep)
{
    TIniFile::Program().WriteString(QStringLiteral("Settings"), QStringLiteral("NumeratorLG"), QStringLiteral("LG1;LG2"));
    TNumerator* lg = AddText(QStringLiteral("lg1"), WithCheckLetters(QStringLiteral("612AB00001")));
    lg->IsNumerator = true;
    lg->Step = 1;
    EXPECT_TRUE(HasCheckLetterCounter(label));
    StepCounters(label);
    EXPECT_EQ(lg->GetText(), WithCheckLetters(QStringLiteral("612AB00002")));
    EXPECT_EQ(lg->GetText().mid(5, 2), WithCheckLetters(QStringLiteral("612AB00002")).mid(5, 2));
}

TEST_F(Counting, AdvanceCountersMovesSavedCountersOnly)
{
    TNumerator* saved = AddText(QStringLiteral("Zapis"), QStringLiteral("A-98"));
    saved->IsNumerator = true;
    saved->SaveValue = true;
    saved->Step = 1;
    TNumerator* unsaved = AddText(QStringLiteral("Bez"), QStringLiteral("10"));
    unsaved->IsNumerator = true;
    unsaved->Step = 1;
    TNumerator* big = AddText(QStringLiteral("Duzy"), QStringLiteral("50"));
    big->IsNumerator = true;
    big->SaveValue = true;
    big->Step = 50;
    AdvanceCounters(label, 3);
    EXPECT_EQ(saved->GetText(), QStringLiteral("A-01"));
    EXPECT_EQ(unsaved->GetText(), QStringLiteral("10"));
    EXPECT_EQ(big->GetText(), QStringLiteral("00"));  // 50 + 150 wraps modulo 100
    EXPECT_FALSE(HasCheckLetterCounter(label));
}

TEST_F(Counting, RememberAndRestoreStartValues)
{
    TNumerator* saved = AddText(QStringLiteral("S"), QStringLiteral("1"));
    saved->IsNumerator = true;
    saved->SaveValue = true;
    saved->Step = 1;
    TNumerator* unsaved = AddText(QStringLiteral("U"), QStringLiteral("1"));
    unsaved->IsNumerator = true;
    unsaved->Step = 1;
    RememberCounterStarts(label);
    StepCounters(label);
    StepCounters(label);
    RestoreCounterStarts(label);
    EXPECT_EQ(saved->GetText(), QStringLiteral("3"));
    EXPECT_EQ(unsaved->GetText(), QStringLiteral("1"));
}

// ---- advanced numerator -------------------------------------------------------

using Advanced = TextLabelTest;

TEST_F(Advanced, ArithmeticWithDigits)
{
    struct Case { uint8_t kind; const char* source; const char* multiplier; int digits; const char* expected; };
    const Case cases[] = {
        {1, "12,5", "2", 2, "25,00"},
        {1, " 1 000.5 ", "0,2", 1, "200,1"},   // blanks removed, either separator
        {3, "10", "2.25", 3, "7,750"},
        {3, "abc", "1", 0, "-1"},              // unreadable operand counts as 0
        {1, "3", "x", 2, "0,00"},
        // Ties of the decimal result round alike, whichever side of the
        // tie the binary product falls on.
        {1, "2,5", "0,43", 2, "1,08"},
        {1, "10,25", "1,1", 2, "11,28"},
        {1, "0,125", "1", 2, "0,12"},
        {3, "0", "0,005", 2, "0,00"},  // -0,005: a tie to even zero, no sign
    };
    TNumerator* source = AddText(QStringLiteral("Src"), QString());
    auto* a = AddText<TAdvancedNumerator>(QStringLiteral("Wynik"), QString());
    a->Sources[0] = QStringLiteral("Src");
    source->Clients.append(QStringLiteral("Wynik"));
    for (const auto& c : cases) {
        a->KindOfOperation = c.kind;
        a->Multiplier = QString::fromUtf8(c.multiplier);
        a->Digits = c.digits;
        source->SetText(QString::fromUtf8(c.source));  // notifies the client
        EXPECT_EQ(a->GetText(), QString::fromUtf8(c.expected)) << c.source << " " << c.multiplier;
    }
}

TEST_F(Advanced, CheckLettersAndCheckDigit)
{
    TNumerator* source = AddText(QStringLiteral("Src"), QStringLiteral("612AB00001"));
    auto* lg = AddText<TAdvancedNumerator>(QStringLiteral("LG"), QString());  // "LG" is in "NumeratorLG"
    lg->Sources[0] = QStringLiteral("Src");
    lg->RecomputeFromSources();
    EXPECT_EQ(lg->GetText(), QStringLiteral("612ABKQ00001"));

    TNumerator* ean = AddText(QStringLiteral("Ean"), QStringLiteral("590123412345"));
    auto* sum = AddText<TAdvancedNumerator>(QStringLiteral("SumaKontrolna"), QString());
    sum->Sources[0] = QStringLiteral("Ean");
    sum->RecomputeFromSources();
    EXPECT_EQ(sum->GetText(), QStringLiteral("7"));
    ean->SetText(QStringLiteral("59012341234X"));
    sum->RecomputeFromSources();
    EXPECT_EQ(sum->GetText(), QString());
    (void)source;
}

TEST_F(Advanced, InheritsInvisibilityWithoutTouchingItsText)
{
    TNumerator* source = AddText(QStringLiteral("Src"), QStringLiteral("abc"));
    auto* a = AddText<TAdvancedNumerator>(QStringLiteral("Kopia"), QStringLiteral("old"));
    a->Sources[0] = QStringLiteral("Src");
    source->Invisible = true;
    source->PrevInvisible = true;  // the operator's own earlier choice: still copied
    a->RecomputeFromSources();
    EXPECT_FALSE(a->Invisible);
    EXPECT_EQ(a->GetText(), QStringLiteral("abc"));
    source->PrevInvisible = false;
    source->SetText(QStringLiteral("new"));
    a->RecomputeFromSources();
    EXPECT_TRUE(a->Invisible);
    EXPECT_EQ(a->GetText(), QStringLiteral("abc"));
}

TEST_F(Advanced, LinkingByCloneAssignAndRelink)
{
    TNumerator* first = AddText(QStringLiteral("First"), QStringLiteral("111"));
    TNumerator* second = AddText(QStringLiteral("Second"), QStringLiteral("222"));
    auto* clone = AddText<TAdvancedNumerator>(QStringLiteral("Clone"), QString());
    clone->CloneFrom(*first);
    EXPECT_EQ(clone->Sources, QStringList{QStringLiteral("First")});
    EXPECT_EQ(first->Clients, QStringList{QStringLiteral("Clone")});
    first->SetText(QStringLiteral("112"));
    EXPECT_EQ(clone->GetText(), QStringLiteral("112"));

    auto* copy = AddText<TAdvancedNumerator>(QStringLiteral("Copy"), QString());
    copy->AssignFrom(*clone);
    EXPECT_TRUE(first->Clients.contains(QStringLiteral("Copy")));

    clone->Sources[0] = QStringLiteral("Second");
    clone->RelinkFirstSource(QStringLiteral("First"));
    EXPECT_FALSE(first->Clients.contains(QStringLiteral("Clone")));
    EXPECT_TRUE(second->Clients.contains(QStringLiteral("Clone")));
    EXPECT_EQ(clone->GetText(), QStringLiteral("222"));
}

} // namespace
