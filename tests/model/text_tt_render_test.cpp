/*
 * Tests the layout and drawing functions behind TrueType text. MakeRenderFont builds a font from a
 * TextTTStyle at a scale, BreakLines wraps lines to a pixel width, NeedsRightToLeft decides the
 * text direction, and RenderTextTT draws lines into a box as a one-bit printer image or an
 * inverted colour screen image. The helpers find ink by a grey threshold, and Style gives a
 * 12-point Arial style with the chosen justification. Most tests render twice with one setting
 * changed and compare the ink bounds or ink counts.
 */
#include "model/text_tt_render.h"

#include <QFontMetrics>
#include <QRect>
#include <gtest/gtest.h>

namespace {

bool IsBlack(const QImage& mono, int x, int y)
{
    // Grey below 128 counts as black, so the same test serves mono and colour images.
    return qGray(mono.pixel(x, y)) < 128;
}

// Bounding rectangle of the black pixels (null when there are none).
QRect InkBounds(const QImage& mono)
{
    // A null QRect united with a one-pixel rectangle gives that rectangle, so the first black
    // pixel starts the bounds and a blank image leaves them null.
    QRect r;
    for (int y = 0; y < mono.height(); ++y)
        for (int x = 0; x < mono.width(); ++x)
            if (IsBlack(mono, x, y))
                r = r.united(QRect(x, y, 1, 1));
    return r;
}

int InkCount(const QImage& mono)
{
    int n = 0;
    for (int y = 0; y < mono.height(); ++y)
        for (int x = 0; x < mono.width(); ++x)
            n += IsBlack(mono, x, y);
    return n;
}

TextTTStyle Style(TJust just = tjLeft)
{
    TextTTStyle s;
    s.Font.Name = QStringLiteral("Arial");
    s.Font.Size = 12;
    s.Just = just;
    return s;
}

// Same 105 denominator as the 203 / 105 factor the object tests use; this one is about 2.857.
constexpr double kScale300 = 300.0 / 105;

}  // namespace

TEST(TextTTLayout, WordBreakCutsAtTheLastSpaceAndDropsIt)
{
    const QFont font = MakeRenderFont(Style(), kScale300);
    const QFontMetrics fm(font);
    // The extra pixel lets "aaa bbb" fit while "aaa bbb ccc" does not, so the line breaks at the
    // last space that fits and drops that space.
    const int width = fm.horizontalAdvance(QStringLiteral("aaa bbb")) + 1;
    EXPECT_EQ(BreakLines({QStringLiteral("aaa bbb ccc")}, font, width, true),
              (QStringList{QStringLiteral("aaa bbb"), QStringLiteral("ccc")}));
    EXPECT_EQ(BreakLines({QStringLiteral("aaa bbb ccc")}, font, width, false),
              (QStringList{QStringLiteral("aaa bbb ccc")}));
    // Empty lines keep their place.
    EXPECT_EQ(BreakLines({QStringLiteral("aaa"), QString(), QStringLiteral("b")}, font, width, true),
              (QStringList{QStringLiteral("aaa"), QString(), QStringLiteral("b")}));
}

TEST(TextTTLayout, WordWiderThanTheBoxOverflowsByOneCharacter)
{
    const QFont font = MakeRenderFont(Style(), kScale300);
    const QFontMetrics fm(font);
    // The width fits "ABCD" exactly. A word with no space to break at takes one character past
    // what fits ("ABCDE"), then continues on the next line.
    const int width = fm.horizontalAdvance(QStringLiteral("ABCD"));
    EXPECT_EQ(BreakLines({QStringLiteral("ABCDEFGH")}, font, width, true),
              (QStringList{QStringLiteral("ABCDE"), QStringLiteral("FGH")}));
    // After a long word the scan goes on with the rest of the line.
    EXPECT_EQ(BreakLines({QStringLiteral("ABCDEFGH x")}, font, width, true),
              (QStringList{QStringLiteral("ABCDE"), QStringLiteral("FGH"), QStringLiteral("x")}));
}

TEST(TextTTLayout, HebrewAndArabicReadRightToLeft)
{
    EXPECT_FALSE(NeedsRightToLeft({QStringLiteral("Zażółć")}));
    // One Hebrew letter on any line sets the whole text right to left. U+0590 is unassigned at the
    // start of the Hebrew block and does not count.
    EXPECT_TRUE(NeedsRightToLeft({QStringLiteral("abc"), QString(QChar(0x05D0))}));
    EXPECT_TRUE(NeedsRightToLeft({QString(QChar(0x0627))}));
    EXPECT_FALSE(NeedsRightToLeft({QString(QChar(0x0590))}));
}

TEST(TextTTRender, PrinterModeIsOneBitBlackOnWhite)
{
    const QImage img = RenderTextTT({QStringLiteral("Hg")}, Style(), QSize(300, 120), kScale300, RenderMode::Printer);
    ASSERT_EQ(img.format(), QImage::Format_Mono);
    ASSERT_EQ(img.colorCount(), 2);
    // Index 0 is black and 1 is white in the mono colour table.
    EXPECT_EQ(img.color(0), qRgb(0, 0, 0));
    EXPECT_EQ(img.color(1), qRgb(255, 255, 255));
    const QRect ink = InkBounds(img);
    ASSERT_FALSE(ink.isNull());
    EXPECT_TRUE(QRect(0, 0, 300, 120).contains(ink));
    // Left aligned from the top: the ink starts near the top-left corner.
    EXPECT_LT(ink.left(), 10);
    EXPECT_LT(ink.top(), 20);
}

TEST(TextTTRender, AlignmentMovesTheInk)
{
    const QSize box(600, 100);
    const QRect left = InkBounds(RenderTextTT({QStringLiteral("IIII")}, Style(tjLeft), box, kScale300, RenderMode::Printer));
    const QRect centre = InkBounds(RenderTextTT({QStringLiteral("IIII")}, Style(tjCenter), box, kScale300, RenderMode::Printer));
    const QRect right = InkBounds(RenderTextTT({QStringLiteral("IIII")}, Style(tjRight), box, kScale300, RenderMode::Printer));
    const QRect none = InkBounds(RenderTextTT({QStringLiteral("IIII")}, Style(tjNone), box, kScale300, RenderMode::Printer));
    // tjNone lays text out as left does.
    EXPECT_EQ(none, left);
    EXPECT_NEAR(centre.center().x(), box.width() / 2, 4);
    EXPECT_GT(right.right(), box.width() - 12);
    // Alignment moves the ink without stretching it.
    EXPECT_EQ(left.width(), right.width());
}

TEST(TextTTRender, ReversedIsTheInvertedImage)
{
    TextTTStyle s = Style();
    const QImage plain = RenderTextTT({QStringLiteral("Abc"), QStringLiteral("def")}, s, QSize(203, 150), kScale300, RenderMode::Printer);
    s.Reversed = true;
    QImage reversed = RenderTextTT({QStringLiteral("Abc"), QStringLiteral("def")}, s, QSize(203, 150), kScale300, RenderMode::Printer);
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            ASSERT_NE(IsBlack(plain, x, y), IsBlack(reversed, x, y)) << x << "," << y;
}

TEST(TextTTRender, LinesAreOneLineHeightApart)
{
    const TextTTStyle s = Style();
    const QImage one = RenderTextTT({QStringLiteral("X")}, s, QSize(200, 300), kScale300, RenderMode::Printer);
    const QImage two = RenderTextTT({QStringLiteral("X"), QStringLiteral("X")}, s, QSize(200, 300), kScale300, RenderMode::Printer);
    const int lineHeight = QFontMetrics(MakeRenderFont(s, kScale300)).height();
    const QRect a = InkBounds(one);
    const QRect b = InkBounds(two);
    EXPECT_EQ(b.top(), a.top());
    // The second line sits exactly one line height lower with the same shape, and the doubled ink
    // count shows neither line is clipped in the 300-pixel box.
    EXPECT_EQ(b.bottom(), a.bottom() + lineHeight);
    EXPECT_EQ(InkCount(two), 2 * InkCount(one));
}

TEST(TextTTRender, TextBeyondTheBoxIsClippedWithoutWordBreak)
{
    TextTTStyle s = Style();
    const QString text = QStringLiteral("MMMMMMMMMMMMMMMMMMMM MMMMMMMMMM");
    const QImage clipped = RenderTextTT({text}, s, QSize(200, 200), kScale300, RenderMode::Printer);
    // Without word break the image keeps the box size and the long line is cut at its right edge.
    EXPECT_EQ(clipped.size(), QSize(200, 200));
    const QRect oneLine = InkBounds(clipped);
    s.WordBreak = true;
    const QRect wrapped = InkBounds(RenderTextTT({text}, s, QSize(200, 200), kScale300, RenderMode::Printer));
    // Wrapped, the ink spans more than twice the one-line height, so the words moved to further
    // lines instead of being cut.
    EXPECT_GT(wrapped.height(), oneLine.height() * 2);
}

TEST(TextTTRender, CharWidthAndStyleChangeTheInk)
{
    TextTTStyle s = Style();
    const QSize box(1200, 200);
    const QRect natural = InkBounds(RenderTextTT({QStringLiteral("WWWWWW")}, s, box, kScale300, RenderMode::Printer));
    s.CharWidth = 10;  // 1 mm per character on average
    const QRect narrow = InkBounds(RenderTextTT({QStringLiteral("WWWWWW")}, s, box, kScale300, RenderMode::Printer));
    EXPECT_LT(narrow.width(), natural.width() * 3 / 4);
    // The character width squeezes glyphs sideways only; the height stays the same.
    EXPECT_EQ(narrow.height(), natural.height());

    TextTTStyle plain = Style();
    TextTTStyle bold = Style();
    bold.Font.Bold = true;
    EXPECT_GT(InkCount(RenderTextTT({QStringLiteral("Text")}, bold, box, kScale300, RenderMode::Printer)),
              InkCount(RenderTextTT({QStringLiteral("Text")}, plain, box, kScale300, RenderMode::Printer)) * 11 / 10);
    TextTTStyle under = Style();
    under.Font.Underline = true;
    EXPECT_GT(InkBounds(RenderTextTT({QStringLiteral("ooo")}, under, box, kScale300, RenderMode::Printer)).bottom(),
              InkBounds(RenderTextTT({QStringLiteral("ooo")}, plain, box, kScale300, RenderMode::Printer)).bottom());
}

TEST(TextTTRender, TurnedCharactersStandOnTheirOwn)
{
    TextTTStyle s = Style(tjCenter);
    const QSize box(800, 400);
    const QRect flat = InkBounds(RenderTextTT({QStringLiteral("L")}, s, box, kScale300, RenderMode::Printer));
    s.CharOrientation = 900;  // a quarter turn counter-clockwise
    const QRect turned = InkBounds(RenderTextTT({QStringLiteral("L")}, s, box, kScale300, RenderMode::Printer));
    ASSERT_FALSE(turned.isNull());
    // The glyph turned on its side: wider than high, as the upright one is higher than wide.
    EXPECT_GT(flat.height(), flat.width());
    EXPECT_GT(turned.width(), turned.height());
}

TEST(TextTTRender, ScreenModeIsColourAndInvertedUnlessReversed)
{
    TextTTStyle s = Style();
    s.Font.Color = QColor(200, 0, 0);
    const QImage screen = RenderTextTT({QStringLiteral("H")}, s, QSize(100, 60), 2.0, RenderMode::Screen);
    // Background white inverted to black; ink red inverted to cyan.
    EXPECT_EQ(screen.pixel(99, 59) & 0xFFFFFF, 0x000000u);
    bool cyan = false;
    for (int y = 0; y < screen.height() && !cyan; ++y)
        for (int x = 0; x < screen.width() && !cyan; ++x)
            cyan = (screen.pixel(x, y) & 0xFFFFFF) == 0x37FFFFu;
    EXPECT_TRUE(cyan);
    s.Reversed = true;
    // Reversed, the white background is inverted twice, so it ends up white again.
    EXPECT_EQ(RenderTextTT({QStringLiteral("H")}, s, QSize(100, 60), 2.0, RenderMode::Screen).pixel(99, 59) & 0xFFFFFF,
              0xFFFFFFu);
}

TEST(TextTTRender, RightToLeftTextKeepsItsAlignment)
{
    const QString hebrew = QStringLiteral("שלום עולם");
    const QSize box(800, 120);
    const QRect right = InkBounds(RenderTextTT({hebrew}, Style(tjRight), box, kScale300, RenderMode::Printer));
    const QRect left = InkBounds(RenderTextTT({hebrew}, Style(tjLeft), box, kScale300, RenderMode::Printer));
    ASSERT_FALSE(right.isNull());
    EXPECT_GT(right.right(), box.width() - 12);
    EXPECT_LT(left.left(), 12);
    // Right-to-left text still honours the requested side, and both renders have the same ink
    // width.
    EXPECT_EQ(left.width(), right.width());
}
