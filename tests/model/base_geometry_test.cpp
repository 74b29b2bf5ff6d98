/*
 * Exercises how an object places itself on its label, with all lengths in tenths of a millimetre.
 * SetBoundsMM and the single-value setters clamp the box into the label, raise a zero size to 5
 * and centre it on alignment 3. Rotate turns the box using the label size from before the turn,
 * then clamps it to the label's current size. The pixel and dot helpers convert stored tenths to
 * zoomed screen pixels and to printer dots.
 */
#include "base_test_object.h"

#include <gtest/gtest.h>

namespace {

// The return is false only in rows that ask for a negative left or top; clamping against the right
// or bottom edge still returns true.
struct BoundsCase {
    const char* what;
    uint8_t hAlign, vAlign;
    int32_t l, t, w, h;           // requested
    int32_t el, et, ew, eh;       // stored
    bool result;
};

// Label 600 x 400 tenths of a millimetre.
const BoundsCase kBounds[] = {
    {"plain", 0, 0, 100, 50, 200, 80, 100, 50, 200, 80, true},
    {"zero size becomes 0.5 mm", 0, 0, 100, 50, 0, 0, 100, 50, 5, 5, true},
    {"wider than the label", 0, 0, 10, 10, 700, 100, -100, 10, 700, 100, true},
    {"taller than the label", 0, 0, 10, 10, 100, 450, 10, -50, 100, 450, true},
    {"negative left", 0, 0, -30, 20, 100, 100, 0, 20, 100, 100, false},
    {"negative top", 0, 0, 30, -1, 100, 100, 30, 0, 100, 100, false},
    {"past the right edge", 0, 0, 550, 20, 100, 100, 500, 20, 100, 100, true},
    {"centred across", 3, 0, 17, 20, 101, 100, 249, 20, 101, 100, true},
    {"centred down", 0, 3, 17, 20, 100, 101, 17, 149, 100, 101, true},
    {"centring uses the 0 -> 5 width", 3, 0, 17, 20, 0, 100, 297, 20, 5, 100, true},
    {"centring a too wide object rounds toward zero", 3, 0, 0, 0, 701, 10, -50, 0, 701, 10, true},
    {"alignment other than 3 does nothing", 2, 1, 17, 20, 100, 100, 17, 20, 100, 100, true},
    {"centred but asked negative still says false", 3, 0, -5, 20, 100, 100, 250, 20, 100, 100, false},
};

}  // namespace

TEST(SetBoundsMM, ClampsCentresAndReports)
{
    TLabel label;
    label.WidthMM = 600;
    label.HeightMM = 400;
    for (const BoundsCase& c : kBounds) {
        // Worked example: centring 101 across 600 gives (600 - 101) / 2 = 249.5, stored as 249; a
        // 701-wide box gives -50.5, stored as -50.
        TestObject o(&label);
        o.HAlignment = c.hAlign;
        o.VAlignment = c.vAlign;
        EXPECT_EQ(o.SetBoundsMM(c.l, c.t, c.w, c.h), c.result) << c.what;
        EXPECT_EQ(o.LeftMM, c.el) << c.what;
        EXPECT_EQ(o.TopMM, c.et) << c.what;
        EXPECT_EQ(o.WidthMM, c.ew) << c.what;
        EXPECT_EQ(o.HeightMM, c.eh) << c.what;
    }
}

TEST(SetBoundsMM, SingleValueSettersKeepTheOthers)
{
    TLabel label;
    TestObject o(&label);
    o.SetBoundsMM(100, 50, 200, 80);
    o.SetWidthMM(0);
    EXPECT_EQ(o.WidthMM, 5);
    o.SetLeftMM(-7);
    EXPECT_EQ(o.LeftMM, 0);
    EXPECT_EQ(o.TopMM, 50);
    EXPECT_EQ(o.HeightMM, 80);
}

TEST(Rotate, NinetyThenTwoSeventyWithSwappedLabelRestores)
{
    TLabel label;
    label.WidthMM = 600;
    label.HeightMM = 400;
    for (int orientation = 1; orientation <= 4; ++orientation) {
        TestObject o(&label);
        o.SetBoundsMM(100, 50, 200, 80);
        o.Orientation = uint8_t(orientation);
        // the caller swaps the label size; Rotate gets the size before it
        std::swap(label.WidthMM, label.HeightMM);
        // On a quarter turn the left becomes the old top, 50, and the top becomes 600 - 100 - 200
        // = 300. Width and height swap, and Orientation drops by one, with 1 wrapping to 4.
        o.Rotate(90, 600, 400);
        EXPECT_EQ(o.LeftMM, 50);
        EXPECT_EQ(o.TopMM, 300);
        EXPECT_EQ(o.WidthMM, 80);
        EXPECT_EQ(o.HeightMM, 200);
        EXPECT_EQ(o.Orientation, orientation == 1 ? 4 : orientation - 1);
        std::swap(label.WidthMM, label.HeightMM);
        // The reverse turn gets the 400 x 600 size: left = 600 - 300 - 200 = 100 and top = old
        // left = 50, so the first box comes back.
        o.Rotate(270, 400, 600);
        EXPECT_EQ(o.LeftMM, 100);
        EXPECT_EQ(o.TopMM, 50);
        EXPECT_EQ(o.WidthMM, 200);
        EXPECT_EQ(o.HeightMM, 80);
        EXPECT_EQ(o.Orientation, orientation);
    }
}

TEST(Rotate, HalfTurnAndOtherAngles)
{
    TLabel label;
    TestObject o(&label);
    o.SetBoundsMM(100, 50, 200, 80);
    const uint8_t expected[5] = {0, 3, 4, 1, 2};
    for (int orientation = 1; orientation <= 4; ++orientation) {
        o.Orientation = uint8_t(orientation);
        o.SetBoundsMM(100, 50, 200, 80);
        // A half turn gives left 600 - 100 - 200 = 300 and top 400 - 50 - 80 = 270, and
        // Orientation moves two steps.
        o.Rotate(180, 600, 400);
        EXPECT_EQ(o.LeftMM, 300);
        EXPECT_EQ(o.TopMM, 270);
        EXPECT_EQ(o.Orientation, expected[orientation]);
    }
    // Angles 45 and 0 leave the box and Orientation as the last half turn left them.
    o.Rotate(45, 600, 400);
    o.Rotate(0, 600, 400);
    EXPECT_EQ(o.LeftMM, 300);
    EXPECT_EQ(o.Orientation, 2);
}

TEST(Rotate, NewBoxIsClampedToTheCurrentLabel)
{
    TLabel label;  // the caller did not swap: 600 x 400 stays
    TestObject o(&label);
    o.SetBoundsMM(0, 0, 100, 100);
    o.Rotate(90, 600, 400);  // would give top 500 on a 400 high label
    EXPECT_EQ(o.TopMM, 300);
}

TEST(Pixels, FrameBoundsAndDerivedValues)
{
    TLabel label;
    label.Printer = 5;  // 203 dpi
    TestObject o(&label);
    // 160 px at zoom 2 is 80 px at zoom 1, stored as 100 tenths, so one zoom-1 pixel is 1.25
    // tenths; likewise 161 / 2 × 1.25 = 100.625.
    EXPECT_TRUE(o.ApplyFrameBounds(160, 80, 320, 161, 2.0));
    EXPECT_EQ(o.LeftMM, 100);
    EXPECT_EQ(o.TopMM, 50);
    EXPECT_EQ(o.WidthMM, 200);
    EXPECT_EQ(o.HeightMM, 101);  // 100.625 -> 101
    EXPECT_EQ(o.LeftPixels(2.0), 160);
    EXPECT_EQ(o.HeightPixels(2.0), 162);  // 161.6
    // At zoom 0.75: 100 × 0.75 / 1.25 = 60.
    EXPECT_EQ(o.LeftPixels(0.75), 60);
    EXPECT_EQ(o.TopPixels(0.75), 30);
    // dots at 203 dpi: 100 -> 79.92, 50 -> 39.96, 200 -> 159.84, 101 -> 80.72
    EXPECT_EQ(o.LeftPix(), 80);
    EXPECT_EQ(o.TopPix(), 40);
    EXPECT_EQ(o.WidthPix(), 160);
    EXPECT_EQ(o.HeightPix(), 81);
    // A negative frame left returns false and clamps to 0, as SetBoundsMM does.
    EXPECT_FALSE(o.ApplyFrameBounds(-8, 0, 80, 80, 0.75));
    EXPECT_EQ(o.LeftMM, 0);
}
