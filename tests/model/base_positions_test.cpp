// Printer positions of every family. The expected values were worked out
// by hand from the position rules: at 203 dpi the box below is exactly
// L 203, T 406, W 609, H 203 dots on a 2030 x 1015-dot label, with a column
// offset of X 609, Y 203 dots; in hundredths of an inch it is
// L 100, T 200, W 300, H 100 on 1000 x 500, with X 300, Y 100.
#include "base_test_object.h"

#include <gtest/gtest.h>

namespace {

enum class Fam { Epl, Tsc, Zpl, Sato, Dpl };

struct PositionCase {
    Fam family;
    AnchorGroup group;  // Box: a rectangle; Orientation: a text
    int orientation;
    int direction;
    const char* expected;
};

// clang-format off
const PositionCase kCases[] = {
    // EPL: box, directions 0..3 (2 and 3 behave as 0 and 1)
    {Fam::Epl, AnchorGroup::Box, 1, 0, "812,609,"},
    {Fam::Epl, AnchorGroup::Box, 1, 1, "1015,406,"},
    {Fam::Epl, AnchorGroup::Box, 3, 2, "812,609,"},
    {Fam::Epl, AnchorGroup::Box, 1, 3, "1015,406,"},
    // EPL: anchored by orientation
    {Fam::Epl, AnchorGroup::Orientation, 1, 0, "812,609,"},
    {Fam::Epl, AnchorGroup::Orientation, 2, 0, "1421,609,"},
    {Fam::Epl, AnchorGroup::Orientation, 3, 0, "1421,812,"},
    {Fam::Epl, AnchorGroup::Orientation, 4, 0, "812,812,"},
    {Fam::Epl, AnchorGroup::Orientation, 1, 1, "1218,406,"},
    {Fam::Epl, AnchorGroup::Orientation, 2, 1, "1218,1015,"},
    {Fam::Epl, AnchorGroup::Orientation, 3, 1, "1015,1015,"},
    {Fam::Epl, AnchorGroup::Orientation, 4, 1, "1015,406,"},
    {Fam::Epl, AnchorGroup::Orientation, 3, 2, "1421,812,"},
    {Fam::Epl, AnchorGroup::Orientation, 2, 3, "1218,1015,"},
    // TSC: same numbers, no trailing comma
    {Fam::Tsc, AnchorGroup::Box, 1, 0, "812,609"},
    {Fam::Tsc, AnchorGroup::Box, 1, 3, "1015,406"},
    {Fam::Tsc, AnchorGroup::Orientation, 2, 0, "1421,609"},
    {Fam::Tsc, AnchorGroup::Orientation, 4, 1, "1015,406"},
    {Fam::Tsc, AnchorGroup::Orientation, 3, 2, "1421,812"},
    // ZPL: neither group nor orientation matters
    {Fam::Zpl, AnchorGroup::Box, 1, 0, "812,609"},
    {Fam::Zpl, AnchorGroup::Orientation, 3, 0, "812,609"},
    {Fam::Zpl, AnchorGroup::Orientation, 2, 1, "203,812"},
    {Fam::Zpl, AnchorGroup::Box, 1, 2, "812,609"},
    {Fam::Zpl, AnchorGroup::Box, 1, 3, "203,812"},
    // Sato: box objects always rotate "0"; V (vertical) comes first
    {Fam::Sato, AnchorGroup::Box, 1, 0, "\033%0\033V0609\033H0812"},
    {Fam::Sato, AnchorGroup::Box, 2, 1, "\033%0\033V0406\033H1015"},
    {Fam::Sato, AnchorGroup::Box, 1, 2, "\033%0\033V0609\033H1827"},
    {Fam::Sato, AnchorGroup::Box, 1, 3, "\033%0\033V1421\033H1015"},
    // Sato: rotation digit (o' + d' - 1) mod 4 with 2/4 and 1/3 exchanged
    {Fam::Sato, AnchorGroup::Orientation, 1, 0, "\033%0\033V0609\033H0812"},
    {Fam::Sato, AnchorGroup::Orientation, 2, 0, "\033%3\033V0609\033H1421"},
    {Fam::Sato, AnchorGroup::Orientation, 2, 1, "\033%2\033V1015\033H1218"},
    {Fam::Sato, AnchorGroup::Orientation, 4, 1, "\033%0\033V0406\033H1015"},
    {Fam::Sato, AnchorGroup::Orientation, 3, 1, "\033%1\033V1015\033H1015"},
    {Fam::Sato, AnchorGroup::Orientation, 3, 2, "\033%0\033V0609\033H1827"},
    {Fam::Sato, AnchorGroup::Orientation, 4, 3, "\033%2\033V2030\033H1218"},
    {Fam::Sato, AnchorGroup::Orientation, 1, 3, "\033%1\033V2030\033H1015"},
    // DPL: box, row then column
    {Fam::Dpl, AnchorGroup::Box, 1, 0, "01000400"},
    {Fam::Dpl, AnchorGroup::Box, 1, 1, "05000500"},
    {Fam::Dpl, AnchorGroup::Box, 1, 2, "03000900"},
    {Fam::Dpl, AnchorGroup::Box, 1, 3, "02000500"},
    // DPL: anchored by orientation (Y added in every direction)
    {Fam::Dpl, AnchorGroup::Orientation, 1, 0, "03000400"},
    {Fam::Dpl, AnchorGroup::Orientation, 2, 0, "04000400"},
    {Fam::Dpl, AnchorGroup::Orientation, 3, 0, "04000700"},
    {Fam::Dpl, AnchorGroup::Orientation, 4, 0, "03000700"},
    {Fam::Dpl, AnchorGroup::Orientation, 1, 1, "10000500"},
    {Fam::Dpl, AnchorGroup::Orientation, 3, 1, "07000600"},
    {Fam::Dpl, AnchorGroup::Orientation, 2, 2, "03001200"},
    {Fam::Dpl, AnchorGroup::Orientation, 4, 2, "04000900"},
    {Fam::Dpl, AnchorGroup::Orientation, 1, 3, "02000600"},
    {Fam::Dpl, AnchorGroup::Orientation, 3, 3, "05000500"},
};
// clang-format on

QByteArray Position(const TThermalObject& o, Fam f, int lw, int lh, int y, int x, int d)
{
    switch (f) {
    case Fam::Epl: return o.EplPosition(lw, lh, y, x, d);
    case Fam::Tsc: return o.TscPosition(lw, lh, y, x, d);
    case Fam::Zpl: return o.ZplPosition(lw, lh, y, x, d);
    case Fam::Sato: return o.SatoPosition(lw, lh, y, x, d);
    case Fam::Dpl: return o.DplPosition(lw, lh, y, x, d);
    }
    return {};
}

void PlaceBox(TThermalObject& o, int l, int t, int w, int h)
{
    o.LeftMM = l;
    o.TopMM = t;
    o.WidthMM = w;
    o.HeightMM = h;
}

}  // namespace

TEST(PrinterPositions, EveryFamilyDirectionGroupAndOrientation)
{
    TLabel label;
    label.Printer = 5;  // 203 dpi
    for (const PositionCase& c : kCases) {
        TestObject o(&label, c.group == AnchorGroup::Box ? otRectangle : otNumerator);
        ASSERT_EQ(o.Group(), c.group);
        PlaceBox(o, 254, 508, 762, 254);
        o.Orientation = uint8_t(c.orientation);
        EXPECT_EQ(Position(o, c.family, 2540, 1270, 254, 762, c.direction), QByteArray(c.expected))
            << "family " << int(c.family) << " orientation " << c.orientation << " direction " << c.direction;
    }
}

TEST(PrinterPositions, DplWorkedExampleFirstColumn)
{
    TLabel label;
    TestObject o(&label);
    PlaceBox(o, 100, 200, 60, 40);
    o.Orientation = 2;
    // row = 300 - 200 = 100 -> round(39.37) = 39; column = 100 -> 39
    EXPECT_EQ(o.DplPosition(500, 300, 0, 0, 0), QByteArray("00390039"));
}

TEST(PrinterPositions, EplUpsideDownTextInSecondColumnAddsConvertedShift)
{
    TLabel label;
    label.Printer = 5;
    TestObject o(&label);
    PlaceBox(o, 100, 50, 200, 80);  // dots 80, 40, 160, 64
    o.Orientation = 3;
    // second column: X = 600 + 30 gap -> 504 dots; column shift Y = 100 -> 80 dots
    // anchor (L + W, T + H) = (240, 104) -> (744, 184)
    EXPECT_EQ(o.EplPosition(600, 400, 100, 630, 0), QByteArray("744,184,"));
}

TEST(PrinterPositions, EachQuantityIsRoundedToDotsOnItsOwn)
{
    TLabel label;
    label.Printer = 5;
    TestObject o(&label);
    PlaceBox(o, 3, 0, 3, 3);  // 3 tenths -> 2.397 -> 2 dots each
    o.Orientation = 2;
    // L + W from separately rounded values is 4; rounding 6 tenths would give 5
    EXPECT_EQ(o.EplPosition(600, 400, 0, 0, 0), QByteArray("4,0,"));
}

TEST(PrinterPositions, ResolutionComesFromTheLabelsModel)
{
    TLabel label;
    label.Printer = 2;  // 300 dpi
    TestObject o(&label, otRectangle);
    PlaceBox(o, 254, 508, 100, 100);
    EXPECT_EQ(o.EplPosition(2540, 1270, 0, 0, 0), QByteArray("300,600,"));
}

TEST(PrinterPositions, DplRotationDigit)
{
    TLabel label;
    TestObject o(&label);
    struct {
        int o, d, r;
    } rows[] = {{1, 0, 1}, {2, 1, 3}, {4, 3, 3}, {3, 2, 1}, {4, 0, 4}};
    for (auto r : rows) {
        o.Orientation = uint8_t(r.o);
        EXPECT_EQ(o.DplRotation(r.d), r.r) << r.o << "/" << r.d;
    }
}
