#include "model/check_letters.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace {

TEST(CheckLetters, ComputedFromFirstAndLastFiveCharacters)
{
    struct Case { const char* value; const char* expected; };
    const Case cases[] = {
        // a = 61200001: 61200001 mod 26 = 5 -> K; b = a - 15*22*659 -> 25 -> Q
        {"612AB00001", "612ABKQ00001"},
        // the 12-character form is recomputed from its outer characters
        {"612ABXY00001", "612ABKQ00001"},
        // a = 100000, b = 100000 - 25*25*659 < 0: the non-negative remainder (21 -> P)
        {"001HH00000", "001HHEP00000"},
        // not the scheme's shape: left alone
        {"612AB", "612AB"},
        {"612ab00001", "612ab00001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithCheckLetters(QString::fromUtf8(c.value)), QString::fromUtf8(c.expected)) << c.value;
}

TEST(CheckLetters, EditFormDropsTheLetters)
{
    EXPECT_EQ(CheckLetterEditForm(QStringLiteral("612ABKQ00001")), QStringLiteral("612AB00001"));
    EXPECT_EQ(CheckLetterEditForm(WithCheckLetters(QStringLiteral("101ZZ12345"))), QStringLiteral("101ZZ12345"));
    EXPECT_EQ(CheckLetterEditForm(QStringLiteral("12345")), QStringLiteral("12345"));
}

TEST(CheckLetters, ValidationMessagesInOrder)
{
    struct Case { const char* value; bool allowEmpty; const char* message; };
    const Case cases[] = {
        {"", false, "Wartość numeratora jest pusta!"},
        {"", true, ""},
        {"612AB0001", false, "Wpisano niepełną wartość numeratora - powinien zawierać 10 znaków!"},
        {"612A 00001", false, "Wartość numeratora zawiera spacje!"},
        {"X12AB00001", false, "Na początku musi być cyfra, a jest: X"},
        {"613AB00001", false, "Niewłaściwy numer miesiąca: 13"},
        {"600AB00001", false, "Niewłaściwy numer miesiąca: 00"},
        {"6X1AB00001", false, "Niewłaściwy numer miesiąca: X1"},
        {"612aB00001", false, "Pole literowe musi zawierać duże litery (A-Z)\rbez znaków narodowych, a zawiera: aB"},
        {"612AŁ00001", false, "Pole literowe musi zawierać duże litery (A-Z)\rbez znaków narodowych, a zawiera: AŁ"},
        {"612AB00000", false, "Ostatnie pięć znaków musi być cyframi, a jest: 00000"},
        {"612AB0000X", false, "Ostatnie pięć znaków musi być cyframi, a jest: 0000X"},
        {"612AB00001", false, ""},
        {"112ZZ99999", false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckLetterValueError(QString::fromUtf8(c.value), c.allowEmpty), QString::fromUtf8(c.message))
            << c.value;
}

TEST(CheckLetters, RejectionIsShownWithItsCaption)
{
    ScopedRecordingPrompter rec;
    EXPECT_TRUE(AcceptCheckLetterValue(QStringLiteral("612AB00001"), false));
    EXPECT_TRUE(rec->prompts.empty());
    EXPECT_FALSE(AcceptCheckLetterValue(QStringLiteral("612AB 0001"), false));
    ASSERT_EQ(rec->prompts.size(), 1u);
    EXPECT_EQ(rec->prompts[0].caption, QStringLiteral("Numerator LG"));
    EXPECT_EQ(rec->prompts[0].text, QStringLiteral("Wartość numeratora zawiera spacje!"));
}

TEST(CheckDigit, WeightsThreeAndOneFromTheRight)
{
    EXPECT_EQ(CheckDigit(QStringLiteral("590123412345")), QStringLiteral("7"));
    EXPECT_EQ(CheckDigit(QStringLiteral("0")), QStringLiteral("0"));
    EXPECT_EQ(CheckDigit(QStringLiteral("1")), QStringLiteral("7"));
    EXPECT_EQ(CheckDigit(QStringLiteral("12 3")), QString());
    EXPECT_EQ(CheckDigit(QString()), QString());
}

} // namespace
