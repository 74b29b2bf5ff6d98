#include "core/lenient_number.h"
#include "core/rounding.h"
#include "core/strformat.h"

#include <gtest/gtest.h>
#include <cmath>

TEST(Rounding, ExactQuotientRoundsHalfToEven)
{
    struct Case { int64_t num, den, expected; };
    const Case cases[] = {
        {5, 2, 2}, {7, 2, 4}, {-5, 2, -2}, {-7, 2, -4}, {1, 2, 0}, {-1, 2, 0}, {3, 2, 2},
        {10, 3, 3}, {11, 3, 4}, {-11, 3, -4}, {5, -2, -2}, {0, 7, 0}, {254, 254, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundDiv(c.num, c.den), c.expected) << c.num << "/" << c.den;
}

TEST(Rounding, UnitConversions)
{
    // 100 / 2.54 = 39.37 -> 39; 127 / 2.54 = 50 exactly; 381 / 2.54 = 150
    EXPECT_EQ(TenthMmToInch100(100), 39);
    EXPECT_EQ(TenthMmToInch100(127), 50);
    EXPECT_EQ(TenthMmToInch100(381), 150);
    // 254 tenths of a mm are one inch: dpi dots
    EXPECT_EQ(TenthMmToDots(254, 203), 203);
    EXPECT_EQ(TenthMmToDots(254, 300), 300);
    // 1.27 mm at 200 dpi is 10 dots exactly; 1 dot at 203 dpi is 1.2512 tenths
    EXPECT_EQ(TenthMmToDots(127, 200), 100);
    EXPECT_EQ(TenthMmToDots(5, 203), 4);  // 3.996
    // editor pixels: 8 per millimetre at zoom 1
    EXPECT_EQ(TenthMmToPixels(250, 1.0), 200);
    EXPECT_EQ(TenthMmToPixels(5, 1.0), 4);
    EXPECT_EQ(TenthMmToPixels(5, 0.25), 1);   // exactly 1.0
    EXPECT_EQ(TenthMmToPixels(25, 0.25), 5);  // exactly 5.0
    EXPECT_EQ(TenthMmToPixels(15, 0.25), 3);  // exactly 3.0
    EXPECT_EQ(PixelsToTenthMm(2, 1.0), 2);    // 2.5 -> 2
    EXPECT_EQ(PixelsToTenthMm(6, 1.0), 8);    // 7.5 -> 8
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(-3.5), -4);
}

TEST(LenientNumber, TypedValues)
{
    struct Case { const char* text; double expected; };
    const Case cases[] = {
        {"12,3", 12.3}, {"12.3", 12.3}, {" 1 2.5 ", 12.5}, {"abc", 0.0}, {"", 0.0},
        {"-4,25", -4.25}, {"1,2,3", 0.0}, {"7", 7.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(LenientDouble(QString::fromUtf8(c.text)), c.expected) << c.text;
    EXPECT_EQ(LenientInt(QStringLiteral(" 1 5 ")), 15);
    EXPECT_EQ(LenientInt(QStringLiteral("x")), 0);
    EXPECT_EQ(FormatTenthMm(250), QStringLiteral("25.0"));
}

TEST(Sprintf, TemplatesOfPrinterCommands)
{
    EXPECT_EQ(Sprintf("%.4d%.4d", 39, 39), QByteArray("00390039"));
    EXPECT_EQ(Sprintf("%5.1f", 2.25), QByteArray("  2.2"));
    EXPECT_EQ(Sprintf("^FO%d,%d", 10, -3), QByteArray("^FO10,-3"));
    EXPECT_EQ(Sprintf("%s|", "ab"), QByteArray("ab|"));
    const QByteArray longText(1000, 'x');
    EXPECT_EQ(Sprintf("%s", longText.constData()), longText);
}

TEST(Sprintf, DecimalPointIgnoresTheDesktopLocale)
{
    // Qt sets the process locale from the environment; a Polish desktop must
    // not turn the decimal point of a command into a comma.
    setlocale(LC_ALL, "pl_PL.UTF-8");
    EXPECT_EQ(Sprintf("%.1f", 1.5), QByteArray("1.5"));
    setlocale(LC_ALL, "C");
}

TEST(Rounding, DecimalResultsRoundTheirDecimalDigits)
{
    struct Case { double value; int decimals; const char* expected; };
    const Case cases[] = {
        {2.5 * 0.43, 2, "1.08"},    // 1.07499999... in binary
        {10.25 * 1.1, 2, "11.28"},  // 11.27500000...01 in binary
        {0.125, 2, "0.12"},         // an exact tie goes to the even digit
        {0.135, 2, "0.14"},
        {-2.5, 0, "-2"},
        {-0.004, 2, "0.00"},        // rounds to nothing: no sign
        {9.995, 2, "10.00"},        // carry into a new digit
        {123456789.123456789, 3, "123456789.123"},
        {1e20, 1, "100000000000000000000.0"},
        {0.000123, 5, "0.00012"},
        {7.0, 0, "7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundDecimal(c.value, 15, c.decimals), c.expected) << c.value << " " << c.decimals;
    EXPECT_EQ(RoundDecimal(std::nan(""), 15, 2), "");
}
