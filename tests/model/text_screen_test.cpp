/*
 * Tests the printer-font text object: its screen font, its box, how it paints, and how it forms
 * its value. ScreenFontFor takes a printer font number, a size, an orientation and a
 * PrinterFontContext (printer type, label resolution code, zoom, horizontal factor) and returns a
 * ScreenFontSpec. MakeScreenFont turns that spec into a QFont, and SetText measures the value with
 * that font to size the object's box. The object paints by exclusive or, and the printer text
 * cache must give the same inverted picture that a fresh RenderPrinterText gives. Date texts run
 * against a pinned clock, and JustifyText pads values to their field length.
 */
#include "core/rounding.h"
#include "model/date_format.h"
#include "model/printer_font.h"
#include "model/printer_text_cache.h"
#include "model/label_file.h"
#include "text_fixture.h"

#include <QFontInfo>
#include <QPainter>
#include <functional>

namespace {

TEST(PrinterFontTable, ColumnsByPrinterModel)
{
    // The rows are grouped by the printer branch they exercise, and the trailing comments trace
    // the rounding. For example, font 7 at size 12, zoom 0.5: 12 * 200 / 72 * 0.5 = 16.67, which
    // rounds to 17 and is negated to -17, so the zoom scales the height.
    struct Case { int font; int size; int printer; uint8_t dpi; double zoom; int height; int width; const char* face; };
    const Case cases[] = {
        // other models
        {0, 12, kDpl200, 0, 1.0, -7, 6, "Nvx-cit"},
        {6, 12, kDpl200, 0, 2.0, -128, 72, "Nvx-cit"},
        {7, 12, kDpl200, 0, 1.0, -33, 0, "Arial"},           // -round(12 * 200 / 72)
        {7, 12, kDpl200, 0, 0.5, -17, 0, "Arial"},           // -round(16.67)
        {8, 12, kDpl200, 0, 1.0, -33, 0, "Arial"},           // newer Citizen: bold Arial
        {15, 12, kDpl200, 0, 1.0, -64, 36, "Nvx-cit"},
        // EPL models
        {1, 12, kEpl, 0, 1.0, -8, 13, "Nvx-cit"},
        {5, 12, kEpl, 0, 1.0, -40, 47, "Nvx-cit"},
        {0, 12, kEpl, 0, 1.0, -7, 6, "Nvx-cit"},             // as the other models
        // labels with a resolution code: 200 / 290 of the cell
        {0, 12, kDpl200, 1, 1.0, -7, 6, "Nvx-cit"},          // round(-6.90), round(5.52)
        {6, 12, kDpl200, 2, 1.0, -63, 36, "Nvx-cit"},        // round(-63.4), round(35.9)
        {15, 12, kDpl200, 1, 1.0, -92, 52, "Nvx-cit"},
        {7, 12, kDpl200, 1, 1.0, -33, 0, "Arial"},
        // the ZPL model
        {0, 20, kZpl, 0, 1.0, -15, 12, "Nvx-cit"},           // round(15), round(20 / 15 * 9)
        {1, 18, kZpl, 0, 1.0, -14, 10, "Courier New"},       // round(13.5) = 14 (half to even), round(10)
        {2, 18, kZpl, 0, 1.0, -18, 18, "Courier New"},
        {3, 10, kZpl, 0, 1.0, -11, 11, "Nvx-cit"},
        {10, 12, kZpl, 0, 1.0, -15, 8, "Arial"},
        {9, 12, kZpl, 0, 1.0, -33, 0, "Arial"},              // as the other models
    };
    for (const auto& c : cases) {
        PrinterFontContext ctx;
        ctx.printerType = c.printer;
        ctx.labelDpi = c.dpi;
        ctx.zoom = c.zoom;
        // The factor is derived from the zoom here, so the cases differ only by zoom. At zoom 1 it
        // is about 1.933, the factor the serif trace below uses.
        ctx.factorX = 203.0 / 105 * c.zoom;
        const ScreenFontSpec s = ScreenFontFor(c.font, c.size, 1, ctx);
        // The streamed values name the failing case, because one test runs every case.
        EXPECT_EQ(s.height, c.height) << c.font << " on " << c.printer << " dpi " << int(c.dpi);
        EXPECT_EQ(s.width, c.width) << c.font << " on " << c.printer;
        EXPECT_EQ(s.face, QString::fromLatin1(c.face)) << c.font << " on " << c.printer;
    }
}

TEST(PrinterFontTable, SerifOnOlderModelsAndEscapement)
{
    PrinterFontContext ctx;
    ctx.printerType = kDatamax;
    ctx.factorX = 203.0 / 105;
    const ScreenFontSpec serif = ScreenFontFor(pfSerif, 11, 3, ctx);
    EXPECT_EQ(serif.face, QStringLiteral("Times New Roman"));
    EXPECT_EQ(serif.height, 39);  // round(11 * 200 / 110 * 1.933) = round(38.67), a cell height
    EXPECT_EQ(serif.escapement, 180);
    // Orientation 3 gives 180, 2 gives 270 and 4 gives 90, so the escapement is not a plain
    // multiple of the orientation number.
    EXPECT_EQ(ScreenFontFor(pf0, 12, 2, ctx).escapement, 270);
    EXPECT_EQ(ScreenFontFor(pf0, 12, 4, ctx).escapement, 90);
    // The aggregate fills printerType, labelDpi, zoom and factorX in that order. On this model the
    // serif font comes out with weight 700.
    EXPECT_EQ(ScreenFontFor(pfSerif, 11, 1, PrinterFontContext{kDpl200, 0, 1.0, 1.0}).weight, 700);
}

TEST(PrinterFontTable, BitmapFaceIsSubstituted)
{
    ScreenFontSpec s;
    s.face = QString::fromLatin1(kBitmapFontFace);
    s.height = -20;
    s.fixedPitch = true;
    // QFontInfo reports the font actually matched. The bitmap face must be swapped for another
    // family while the fixed pitch that was asked for is kept.
    const QFontInfo info(MakeScreenFont(s));
    EXPECT_TRUE(info.fixedPitch());
    EXPECT_NE(info.family(), QString::fromLatin1(kBitmapFontFace));
}

class TextScreen : public TextLabelTest {};

TEST_F(TextScreen, BoxFollowsTheMeasuredTextAndTheOrientation)
{
    label.Printer = kDpl200;
    TNumerator* t = AddText(QStringLiteral("A"), QStringLiteral("WWWW"));
    const int w = t->WidthMM, h = t->HeightMM;
    EXPECT_GT(w, h);
    const QFontMetrics m(MakeScreenFont(t->ScreenFont(1.0)));
    // The box is the measured pixel size times 1.25, rounded half to even; an advance of 80
    // pixels, for example, gives 100.
    EXPECT_EQ(w, RoundHalfEven(m.horizontalAdvance(QStringLiteral("WWWW")) * 1.25));
    EXPECT_EQ(h, RoundHalfEven(m.height() * 1.25));
    t->Orientation = 2;
    t->SetText(t->GetText());
    // Orientation 2 swaps the sides: a measured w by h box becomes h by w.
    EXPECT_EQ(t->WidthMM, h);
    EXPECT_EQ(t->HeightMM, w);
    // The box is the same at every zoom: the view's zoom is no input.
    t->Orientation = 1;
    t->SetText(t->GetText());
    // Re-measuring can move each side by a rounding step, so a difference of 2 is allowed.
    EXPECT_NEAR(t->WidthMM, w, 2);
    EXPECT_NEAR(t->HeightMM, h, 2);
}

TEST_F(TextScreen, EmptyTextKeepsTheWidthOfOneSpace)
{
    TNumerator* t = AddText(QStringLiteral("A"), QString());
    const QFontMetrics m(MakeScreenFont(t->ScreenFont(1.0)));
    // With no text the width is one space's advance, so the box never collapses; a gap keeps it
    // above zero as well.
    EXPECT_EQ(t->WidthMM, RoundHalfEven(m.horizontalAdvance(u' ') * 1.25));
    t->Gap = 5;
    t->SetText(QString());
    EXPECT_GT(t->WidthMM, 0);
}

TEST_F(TextScreen, GapWidensTheText)
{
    TNumerator* t = AddText(QStringLiteral("A"), QStringLiteral("ABCDEF"));
    const int narrow = t->WidthMM;
    t->Gap = 4;
    t->SetText(t->GetText());
    EXPECT_GT(t->WidthMM, narrow);
}

TEST_F(TextScreen, TheSameValueIsMeasuredAfreshWhenItsFontChanges)
{
    // A value set again keeps its box only while nothing the measurement
    // reads has changed: each change below must give the box a text of the
    // same settings gets when it is new.
    struct Change {
        const char* what;
        int printer;
        // Each change is paired with a font it actually affects; for example, the resolution code
        // rescales pf6 in the table above.
        TPrinterFonts font;
        std::function<void(TLabel&, TNumerator&)> apply;
    };
    const Change changes[] = {
        {"size", kDpl200, pfSansSerif, [](TLabel&, TNumerator& t) { t.Size = 30; }},
        {"font", kDpl200, pfSansSerif, [](TLabel&, TNumerator& t) { t.Font = pf6; }},
        {"printer", kDpl200, pfSansSerif, [](TLabel& l, TNumerator&) { l.Printer = kZpl; }},
        {"resolution code", kDpl200, pf6, [](TLabel& l, TNumerator&) { l.DPI = 2; }},
        {"pixel size", kDatamax, pfSerif, [](TLabel& l, TNumerator&) { l.HPixelSize = 3; }},
    };
    for (const Change& c : changes) {
        // Each change gets its own label, so no setting leaks from one case into the next.
        TLabel own;
        own.Printer = uint8_t(c.printer);
        auto* kept = static_cast<TNumerator*>(own.Add(std::make_unique<TNumerator>(&own)));
        kept->Font = c.font;
        kept->SetText(QStringLiteral("Wa 12"));
        c.apply(own, *kept);
        // Setting the same value again is the step under test: it must measure anew rather than
        // keep the earlier box.
        kept->SetText(QStringLiteral("Wa 12"));
        auto* fresh = static_cast<TNumerator*>(own.Add(std::make_unique<TNumerator>(&own)));
        // The new object copies the font and size that apply may have changed and shares the same
        // label, so both are measured under the same settings.
        fresh->Font = kept->Font;
        fresh->Size = kept->Size;
        fresh->SetText(QStringLiteral("Wa 12"));
        EXPECT_EQ(kept->WidthMM, fresh->WidthMM) << c.what;
        EXPECT_EQ(kept->HeightMM, fresh->HeightMM) << c.what;
    }
}

// Counts pixels darker than mid-grey; both loops include bottom() and right(), which QRect treats
// as the last row and column inside.
int DarkPixels(const QImage& img, QRect area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += qGray(img.pixel(x, y)) < 128;
    return n;
}

TEST_F(TextScreen, PaintsByExclusiveOrStartingAtTheOrientationCorner)
{
    TNumerator* t = AddText(QStringLiteral("A"), QStringLiteral("MMMMMMMM"));
    t->Font = pf4;
    t->Orientation = 2;
    t->SetText(t->GetText());
    // The pixel size already reflects the orientation, so the canvas is tall and narrow here.
    const QSize size(t->WidthPixels(1.0), t->HeightPixels(1.0));
    QImage canvas(size, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter p(&canvas);
        t->paint(p, 1.0);
    }
    const int half = size.width() / 2;
    // For an odd width the right part gets the extra column.
    EXPECT_GT(DarkPixels(canvas, QRect(half, 0, size.width() - half, size.height())), 0);
    // Turned a quarter clockwise, the glyphs hang from the right edge.
    EXPECT_GE(DarkPixels(canvas, QRect(half, 0, size.width() - half, size.height())),
              DarkPixels(canvas, QRect(0, 0, half, size.height())));
    // A second paint over the first gives the white label back.
    {
        // A second paint combines the same pixels again by exclusive or, cancelling the first.
        QPainter p(&canvas);
        t->paint(p, 1.0);
    }
    EXPECT_EQ(DarkPixels(canvas, canvas.rect()), 0);
}

TEST_F(TextScreen, ColouredTextOnWhite)
{
    TNumerator* t = AddText(QStringLiteral("A"), QStringLiteral("HHHH"));
    t->Color = QColor(0, 0, 255);
    QImage canvas(t->WidthPixels(1.0), t->HeightPixels(1.0), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    t->paint(p, 1.0);
    p.end();
    // One exact match shows the colour reaches the canvas as given, not only as an antialiased
    // blend.
    bool blue = false;
    for (int y = 0; y < canvas.height() && !blue; ++y)
        for (int x = 0; x < canvas.width() && !blue; ++x)
            blue = canvas.pixel(x, y) == qRgb(0, 0, 255);
    EXPECT_TRUE(blue);
}

// ---- value forming ---------------------------------------------------------------

TEST(Justification, PadsToTheFieldLength)
{
    // Centre with length 7 on "ab" leaves 5 blanks: 2 go on the left and 3 on the right, so the
    // odd blank falls on the right.
    struct Case { const char* value; TJust just; int length; const char* expected; };
    const Case cases[] = {
        {"ab", tjCenter, 7, "  ab   "},
        {"ab", tjLeft, 5, "ab   "},
        {"ab", tjRight, 5, "   ab"},
        {"  ab ", tjRight, 4, "  ab"},          // blanks trimmed first
        {"abcdefgh", tjCenter, 3, "abcdefgh"},  // never shortened
        {" ab ", tjNone, 7, " ab "},
        {"ab", tjLeft, 0, "ab"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JustifyText(QString::fromUtf8(c.value), c.just, c.length), QString::fromUtf8(c.expected))
            << c.value << " " << int(c.just);
}

// Each file defines this helper in its own anonymous namespace, so the two definitions do not
// clash.
QDateTime FixedNow() { return QDateTime(QDate(2026, 2, 3), QTime(9, 15)); }

class DateTexts : public TextLabelTest {
protected:
    void SetUp() override
    {
        TextLabelTest::SetUp();
        SetDateClockForTesting(&FixedNow);
    }
    void TearDown() override
    {
        SetDateClockForTesting(nullptr);
        TextLabelTest::TearDown();
    }
};

TEST_F(DateTexts, ADateTextFormatsTheClockWithItsOffset)
{
    TNumerator* t = AddText(QStringLiteral("Data"), QString());
    t->IsDate = true;
    // The text given to SetText is ignored for a date text. "ppp" becomes the three-digit day of
    // the year, and "/" comes out as "-".
    t->DateFormat = QStringLiteral("ppp/yy");
    t->SetText(QStringLiteral("ignored"));
    EXPECT_EQ(t->GetText(), QStringLiteral("034-26"));
    t->DateFormat = QStringLiteral("dd.mm.yyyy");
    t->DateOffset = 1;
    // Kind 'm' with offset 1 moves one month, and Date keeps the moved moment, time of day
    // included. Right-justified to 12, the 10-character date gets two leading blanks.
    t->DateOffsetKind = 'm';
    t->Justification = tjRight;
    t->TextLength = 12;
    t->SetText(QString());
    EXPECT_EQ(t->GetText(), QStringLiteral("  03.03.2026"));
    EXPECT_EQ(t->Date, QDateTime(QDate(2026, 3, 3), QTime(9, 15)));
}

TEST_F(DateTexts, AFormatThatCannotBeFormattedIsReportedAndShownRaw)
{
    ScopedRecordingPrompter rec;
    TNumerator* t = AddText(QStringLiteral("Data"), QString());
    t->IsDate = true;
    t->DateFormat = QStringLiteral("yyyy");
    t->SetText(QString());
    const QDateTime before = t->Date;
    // This offset makes formatting fail, so the text falls back to the format string itself, Date
    // keeps its last good value and one error prompt is raised.
    t->DateOffsetKind = 'r';
    t->DateOffset = 9000;
    t->SetText(QString());
    EXPECT_EQ(t->GetText(), QStringLiteral("yyyy"));
    EXPECT_EQ(t->Date, before);
    ASSERT_EQ(rec->prompts.size(), 1u);
    EXPECT_EQ(rec->prompts[0].caption, QStringLiteral("Błąd"));
    EXPECT_EQ(rec->prompts[0].text, QStringLiteral("Błąd podczas formatowania daty!"));
}

TEST_F(DateTexts, CopyTakesEveryTextSetting)
{
    TNumerator* a = AddText(QStringLiteral("A"), QStringLiteral("x"));
    a->Font = pf2;
    a->Size = 18;
    a->Gap = 3;
    a->SlashZero = true;
    a->Justification = tjCenter;
    a->TextLength = 5;
    a->IsNumerator = true;
    a->Step = 4;
    a->FillingZero = QStringLiteral("#");
    a->HexCounter = true;
    a->SetText(QStringLiteral("7"));
    TNumerator* b = AddText(QStringLiteral("B"), QString());
    // AssignFrom copies the settings and the text but not ObjectName. The value "7" centred to
    // length 5 becomes two blanks, 7, two blanks, and the target is marked modified. Clone, in
    // contrast, keeps the name.
    b->AssignFrom(*a);
    EXPECT_EQ(b->Font, pf2);
    EXPECT_EQ(b->Size, 18);
    EXPECT_EQ(b->Gap, 3);
    EXPECT_TRUE(b->SlashZero);
    EXPECT_EQ(b->Justification, tjCenter);
    EXPECT_EQ(b->Step, 4);
    EXPECT_EQ(b->FillingZero, QStringLiteral("#"));
    EXPECT_TRUE(b->HexCounter);
    EXPECT_EQ(b->GetText(), QStringLiteral("  7  "));
    EXPECT_TRUE(b->Modified());
    EXPECT_EQ(b->ObjectName, QStringLiteral("B"));

    auto clone = a->Clone();
    EXPECT_EQ(clone->ObjectName, QStringLiteral("A"));
    EXPECT_EQ(clone->GetText(), a->GetText());
    EXPECT_EQ(clone->WidthMM, a->WidthMM);
}


// The pictures kept between paints are the ones drawing anew would give,
// whichever input changes from one paint to the next.
TEST(PrinterTextCache, GivesThePictureDrawingAnewWould)
{
    ScreenFontSpec font;
    font.face = QStringLiteral("Nvx-cit");
    font.height = -40;
    font.width = 24;
    ScreenFontSpec bold = font;
    bold.weight = 700;
    struct Case {
        const char* text;
        ScreenFontSpec font;
        int gap;
        int orientation;
        QColor color;
        QSize size;
    };
    const Case cases[] = {
        {"AB12", font, 0, 1, Qt::black, {200, 60}},  {"AB13", font, 0, 1, Qt::black, {200, 60}},
        {"AB12", bold, 0, 1, Qt::black, {200, 60}},  {"AB12", font, 3, 1, Qt::black, {200, 60}},
        {"AB12", font, 0, 3, Qt::black, {200, 60}},  {"AB12", font, 0, 1, Qt::white, {200, 60}},
        {"AB12", font, 0, 1, Qt::black, {120, 60}},
    };
    // The first round fills the cache and the second must be answered from it. Each case differs
    // from the first in one input only (text, weight, gap, orientation, colour or size), so a
    // picture kept under too few inputs would show up as a mismatch.
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            QImage anew = RenderPrinterText(QString::fromLatin1(c.text), c.font, c.gap, c.orientation, c.color, c.size);
            // The cache holds inverted pictures, so the fresh picture is inverted before
            // comparing.
            anew.invertPixels();
            EXPECT_EQ(InvertedPrinterText(QString::fromLatin1(c.text), c.font, c.gap, c.orientation, c.color, c.size),
                      anew)
                << c.text << " weight " << c.font.weight << " gap " << c.gap << " orientation " << c.orientation;
        }
}

}  // namespace
