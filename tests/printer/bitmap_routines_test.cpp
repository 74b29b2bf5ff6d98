#include "mono_pattern.h"
#include "core/bitmap_routines.h"

#include <gtest/gtest.h>

namespace {
const QStringList kL = {
    "#..",
    "##.",
};
}

TEST(BitmapRoutines, RotationByAngle)
{
    const struct {
        int angle;
        QStringList expected;
    } cases[] = {
        {90, {"##", "#.", ".."}},   // clockwise
        {-270, {"##", "#.", ".."}},
        {270, {"..", ".#", "##"}},  // counter-clockwise
        {-90, {"..", ".#", "##"}},
        {180, {".##", "..#"}},
        {45, kL},
        {0, kL},
    };
    for (const auto& c : cases) {
        QImage img = MonoPattern(kL);
        RotateBitmap(img, c.angle);
        EXPECT_EQ(PatternOf(img), c.expected) << c.angle;
        EXPECT_EQ(img.format(), QImage::Format_Mono) << c.angle;
    }
}

TEST(BitmapRoutines, RotationOfWidePictureKeepsEveryBit)
{
    QImage img(37, 11, QImage::Format_Mono);
    img.setColorTable(MakeMonochromePalette());
    img.fill(1);
    for (int i = 0; i < 37; i += 3)
        img.setPixel(i, (i * 7) % 11, 0);
    QImage turned = img;
    RotateBitmap(turned, 90);
    RotateBitmap(turned, 90);
    FlipBitmap(turned);
    EXPECT_EQ(PatternOf(turned), PatternOf(img));
    RotateBitmap(turned, 90);
    RotateBitmap(turned, 270);
    EXPECT_EQ(PatternOf(turned), PatternOf(img));
}

TEST(BitmapRoutines, FlipAndMirror)
{
    QImage img = MonoPattern(kL);
    MirrorBitmap(img);
    EXPECT_EQ(PatternOf(img), QStringList({"..#", ".##"}));
    FlipBitmap(img);
    EXPECT_EQ(PatternOf(img), QStringList({"##.", "#.."}));
}

TEST(BitmapRoutines, MonochromeKeepsOnlyPureWhite)
{
    EXPECT_EQ(MakeMonochromePalette(), QList<QRgb>({0xFF000000, 0xFFFFFFFF}));
    QImage argb(4, 1, QImage::Format_ARGB32);
    argb.setPixel(0, 0, 0xFFFFFFFF);
    argb.setPixel(1, 0, 0xFFF0F0F0);
    argb.setPixel(2, 0, 0x00000000);  // transparent counts as paper
    argb.setPixel(3, 0, 0xFF00FF00);
    const QImage mono = MakeMonochrome(argb);
    EXPECT_EQ(mono.format(), QImage::Format_Mono);
    EXPECT_EQ(mono.colorTable(), MakeMonochromePalette());
    EXPECT_EQ(PatternOf(mono), QStringList({".#.#"}));
}

TEST(BitmapRoutines, StretchRepeatsAndShrinkKeepsBlack)
{
    EXPECT_EQ(PatternOf(StretchBitmap(MonoPattern({"#.", ".#"}), 4, 2)), QStringList({"##..", "..##"}));
    EXPECT_EQ(PatternOf(StretchBitmap(MonoPattern({"#...", "....", "...#", "...."}), 2, 2)),
              QStringList({"#.", ".#"}));
    EXPECT_EQ(PatternOf(StretchBitmap(MonoPattern({"...#...."}), 3, 1)), QStringList({".#."}));
    EXPECT_TRUE(StretchBitmap(MonoPattern({"#"}), 0, 5).isNull());
}
