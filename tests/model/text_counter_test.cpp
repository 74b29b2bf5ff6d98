#include "model/counter_text.h"

#include <gtest/gtest.h>

namespace {

struct AdvanceCase {
    const char* text;
    int64_t step;
    bool hex;
    const char* expected;
};

TEST(AdvanceText, CountsTheDigitsFromTheEnd)
{
    const AdvanceCase cases[] = {
        {"LOT 0999", 1, false, "LOT 1000"},
        {"LOT 9999", 1, false, "LOT 0000"},
        {"AB-12-34", 1, false, "AB-12-35"},   // separators are skipped, not ends
        {"A-99", 1, false, "A-00"},
        {"X0F", 1, true, "X10"},
        {"x0f", 1, true, "x10"},              // lower-case hex letters count and come back upper case
        {"X0F", 1, false, "X1F"},             // decimal mode leaves the letter alone
        {"5", -1, false, "4"},
        {"0", -1, false, "9"},
        {"00", -5, false, "95"},
        {"ABC", 5, false, "ABC"},             // no digits: unchanged
        {"", 1, false, ""},
        {"1234567890", 1, false, "1234567891"},
        {"1999999999", 1, false, "1000000000"},  // only the last nine digits count
        {"50", 150, false, "00"},             // steps beyond the capacity wrap
        {"50", -150, false, "00"},
        {"07", -250, false, "57"},
        {"FF", 1, true, "00"},
        {"00", -1, true, "FF"},
        {"A1B2", 7, false, "A1B9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AdvanceText(QString::fromUtf8(c.text), c.step, c.hex), QString::fromUtf8(c.expected))
            << c.text << " by " << c.step << (c.hex ? " hex" : "");
    }
}

TEST(AdvanceText, KeepsNonAsciiCharactersInPlace)
{
    EXPECT_EQ(AdvanceText(QStringLiteral("Żółw-09ą"), 1, false), QStringLiteral("Żółw-10ą"));
}

} // namespace
