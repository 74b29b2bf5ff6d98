/*
 * Tests TTextTT, the TrueType text object. It covers how the text splits into Lines, and how
 * RenderForPrinter applies mirror, orientation, direction and reversal to the picture RenderTextTT
 * draws. It also covers how paint and DrawOnPrinterCanvas put the text on screen and on a driver
 * canvas, and how it round-trips through binary records of two versions, XML and the version-zero
 * record. The rest checks how dataset values are converted and how TAdvancedTextTT recomputes from
 * a source named by ObjectName. The fixture owns a 1000 by 500 label on printer type 5 and adds
 * boxed texts to it.
 */
#include "core/code_page.h"
#include "core/ini_file.h"
#include "data/memory_dataset.h"
#include "model/advanced_numerator.h"
#include "model/advanced_text_tt.h"
#include "model/binary_stream.h"
#include "model/text_tt.h"
#include "core/bitmap_routines.h"
#include "model/label.h"
#include "support/test_env.h"

#include <QPainter>
#include <pugixml.hpp>

namespace {

// Only the RGB part is compared, with alpha masked off, so pictures of different formats but equal
// colours match; different sizes never do.
bool SamePixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                return false;
    return true;
}

// Counts pure black pixels, whose RGB is exactly zero.
int Ink(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += (img.pixel(x, y) & 0xFFFFFF) == 0;
    return n;
}

// A 100.0 x 50.0 mm label on a chosen printer model.
class TextTTTest : public HomeTest {
protected:
    TLabel label;

    void SetUp() override
    {
        label.WidthMM = 1000;
        label.HeightMM = 500;
        // The default model for each test; tests that need another model call UsePrinter before
        // adding text.
        UsePrinter(5);
    }

    void UsePrinter(int type) { label.Printer = uint8_t(type); }

    TTextTT* AddText(const QString& text, int left = 100, int top = 200, int width = 250, int height = 100)
    {
        auto* t = static_cast<TTextTT*>(label.Add(std::make_unique<TTextTT>(&label)));
        t->SetBoundsMM(left, top, width, height);
        t->SetText(text);
        return t;
    }
};

}  // namespace

TEST_F(TextTTTest, LinesAndText)
{
    TTextTT t(&label);
    EXPECT_EQ(t.GetText(), QString());
    t.SetText(QStringLiteral("jeden\ndwa"));
    EXPECT_EQ(t.Lines, (QStringList{QStringLiteral("jeden"), QStringLiteral("dwa")}));
    // With several lines, GetText puts CR LF after each one, while a single line comes back bare.
    // Feeding that text back gives the same two lines, so the trailing break adds no empty line.
    EXPECT_EQ(t.GetText(), QStringLiteral("jeden\r\ndwa\r\n"));
    t.SetText(t.GetText());
    EXPECT_EQ(t.Lines.size(), 2);
    t.SetText(QStringLiteral("sam"));
    EXPECT_EQ(t.GetText(), QStringLiteral("sam"));
}

TEST_F(TextTTTest, RenderingFollowsMirrorOrientationAndDirection)
{
    UsePrinter(35);
    TTextTT* t = AddText(QStringLiteral("Fg"), 0, 0, 250, 100);
    const QImage plain = t->RenderForPrinter(PrinterFamily::Zpl, 0);
    // The picture keeps the box's 250:100 shape, up to rounding.
    ASSERT_EQ(plain.size(), QSize(203, 81));
    EXPECT_GT(Ink(plain), 50);

    t->Mirror = true;
    QImage flipped = plain;
    MirrorBitmap(flipped);
    // Mirroring is a plain horizontal flip of the unmirrored picture.
    EXPECT_TRUE(SamePixels(t->RenderForPrinter(PrinterFamily::Zpl, 0), flipped));
    t->Mirror = false;

    QImage turned = plain;
    RotateBitmap(turned, 90);
    EXPECT_TRUE(SamePixels(t->RenderForPrinter(PrinterFamily::Zpl, 1), turned));
    // DPL turns by the direction; ZPL only a quarter for 1 and 3.
    QImage half = plain;
    RotateBitmap(half, 180);
    EXPECT_TRUE(SamePixels(t->RenderForPrinter(PrinterFamily::Dpl, 2), half));
    // ZPL ignores direction 2 and returns the plain picture.
    EXPECT_TRUE(SamePixels(t->RenderForPrinter(PrinterFamily::Zpl, 2), plain));

    // Orientation 2: rendered in the box with its sides exchanged (81 x 203),
    // then turned clockwise into the box.
    t->Orientation = 2;
    const QImage upright = t->RenderForPrinter(PrinterFamily::Zpl, 0);
    EXPECT_EQ(upright.size(), QSize(203, 81));
    QImage expected = RenderTextTT(t->Lines, t->Style(), QSize(81, 203), 203.0 / 105, RenderMode::Printer);
    RotateBitmap(expected, 90);
    EXPECT_TRUE(SamePixels(upright, expected));

    t->Orientation = 1;
    t->Reversed = true;
    QImage inverted = plain;
    inverted.invertPixels();
    // Reversed gives the exact inverse of the plain picture, background included.
    EXPECT_TRUE(SamePixels(t->RenderForPrinter(PrinterFamily::Zpl, 0), inverted));
}

TEST_F(TextTTTest, ScreenPaintingCombinesByExclusiveOr)
{
    TTextTT* t = AddText(QStringLiteral("Hg"), 0, 0, 250, 100);
    QImage screen(t->WidthPixels(1.0), t->HeightPixels(1.0), QImage::Format_RGB32);
    screen.fill(Qt::white);
    {
        QPainter p(&screen);
        t->paint(p, 1.0);
    }
    EXPECT_GT(Ink(screen), 20);
    // The bottom-right corner has no glyph, so it stays white after the exclusive-or paint; when
    // reversed, the background is painted and the corner turns black.
    EXPECT_EQ(screen.pixel(screen.width() - 1, screen.height() - 1) & 0xFFFFFF, 0xFFFFFFu);

    t->Reversed = true;
    screen.fill(Qt::white);
    {
        QPainter p(&screen);
        t->paint(p, 1.0);
    }
    EXPECT_EQ(screen.pixel(screen.width() - 1, screen.height() - 1) & 0xFFFFFF, 0u);
}

TEST_F(TextTTTest, DriverCanvasDrawsTheInkAtTheBox)
{
    TTextTT* t = AddText(QStringLiteral("Hg"), 100, 100, 250, 100);
    QImage canvas(400, 300, QImage::Format_RGB32);
    canvas.fill(qRgb(0, 0, 255));
    {
        QPainter p(&canvas);
        t->DrawOnPrinterCanvas(p, 1.0);  // 254 dpi: box 250 x 100 at (100, 100)
    }
    int ink = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const bool black = canvas.pixel(x, y) == qRgb(0, 0, 0);
            ink += black;
            // Every black pixel lies inside the box and every other pixel keeps the blue fill, so
            // only ink is drawn, with no background.
            if (black)
                ASSERT_TRUE(QRect(100, 100, 250, 100).contains(x, y)) << x << "," << y;
            else
                ASSERT_EQ(canvas.pixel(x, y), qRgb(0, 0, 255));
        }
    EXPECT_GT(ink, 100);
}

TEST_F(TextTTTest, RecordFormatsAndXml)
{
    TTextTT* t = AddText(QStringLiteral("Zażółć\nשלום"));
    t->Font.Name = QStringLiteral("Times New Roman");
    t->Font.Size = 14;
    t->Font.Bold = true;
    t->Font.StrikeOut = true;
    t->Just = tjRight;
    t->CharWidth = 17;
    t->WordBreak = true;
    t->CharOrientation = 900;
    t->IsNumerator = true;
    t->Step = -3;
    t->FillingZero = QStringLiteral("*");

    // One check list, shared by the binary and XML round trips, so both must restore every setting
    // set above.
    const auto same = [&](const TTextTT& b) {
        EXPECT_EQ(b.GetText(), t->GetText());
        EXPECT_EQ(b.Font, t->Font);
        EXPECT_EQ(b.Just, tjRight);
        EXPECT_EQ(b.CharWidth, 17);
        EXPECT_TRUE(b.WordBreak);
        EXPECT_EQ(b.CharOrientation, 900);
        EXPECT_TRUE(b.IsNumerator);
        EXPECT_EQ(b.Step, -3);
        EXPECT_EQ(b.FillingZero, QStringLiteral("*"));
    };
    BinaryWriter out;
    t->WriteBinary(out, 132);
    TTextTT back(&label);
    BinaryReader in(out.data());
    back.ReadBinary(in, 132);
    // atEnd shows the reader takes exactly the bytes the writer wrote, no more and no fewer.
    EXPECT_TRUE(in.atEnd());
    same(back);

    pugi::xml_document doc;
    pugi::xml_node e = doc.append_child("Component");
    t->WriteXml(e);
    TTextTT fromXml(&label);
    fromXml.ReadXml(e);
    same(fromXml);

    // Before 1.29 the text is single-byte in the code page of the font.
    TTextTT cyr(&label);
    // The charset is set before the text because the record written with 128 stores the text
    // through the font's code page, and reading it back needs the same charset.
    cyr.Font.Charset = 204;
    cyr.SetText(QStringLiteral("Привет"));
    BinaryWriter old;
    cyr.WriteBinary(old, 128);
    TTextTT cyrBack(&label);
    BinaryReader oldIn(old.data());
    cyrBack.ReadBinary(oldIn, 128);
    EXPECT_EQ(cyrBack.GetText(), QStringLiteral("Привет"));
}

TEST_F(TextTTTest, VersionZeroRecordTakesTheScriptFromTheFontName)
{
    struct Case {
        QByteArray font;
        QString name;
        int charset;
        QByteArray text;
        QString decoded;
    } cases[] = {
        {"Arial CE", QStringLiteral("Arial"), 238, "\xA3\xF3\x64\x9F", QStringLiteral("Łódź")},
        {"Arial Cyr", QStringLiteral("Arial"), 204, "\xC4\xE0", QStringLiteral("Да")},
        {"Courier New", QStringLiteral("Courier New"), 1, "abc", QStringLiteral("abc")},
    };
    // Builds a version-zero record byte by byte: four 16-bit numbers, a zero byte, the
    // length-prefixed name, four flag bytes with the first three set, the length-prefixed text,
    // the justification, the length-prefixed font name, a 16-bit size and a style byte.
    for (const Case& c : cases) {
        BinaryWriter out;
        for (int v : {80, 80, 160, 40})
            out.int16(int16_t(v));
        out.byte(0);
        out.byte(4);
        out.bytes("Opis");
        for (int i = 0; i < 4; ++i)
            out.byte(i < 3 ? 1 : 0);
        out.byte(uint8_t(c.text.size()));
        out.bytes(c.text);
        out.byte(tjCenter);
        out.byte(uint8_t(c.font.size()));
        out.bytes(c.font);
        out.int16(10);
        out.byte(2);  // italic
        TTextTT t(&label);
        BinaryReader in(out.data());
        t.ReadOldBinary(in);
        EXPECT_TRUE(in.atEnd());
        // A script suffix on the font name is stripped and turned into a charset, which then
        // decodes the text bytes; a name without a suffix gets charset 1.
        EXPECT_EQ(t.Font.Name, c.name);
        EXPECT_EQ(t.Font.Charset, c.charset);
        EXPECT_EQ(t.Font.Size, 10);
        EXPECT_TRUE(t.Font.Italic);
        EXPECT_EQ(t.Just, tjCenter);
        EXPECT_TRUE(t.WordBreak);
        EXPECT_EQ(t.GetText(), c.decoded);
        EXPECT_EQ(t.WidthMM, 200);
    }
}

TEST_F(TextTTTest, DatabaseValuesWithAndWithoutMazovia)
{
    // The 18 Polish letters as an old DOS program stored them.
    const QByteArray mazovia("\x8F\x95\x90\x9C\xA5\xA3\x98\xA0\xA1\x86\x8D\x91\x92\xA4\xA2\x9E\xA6\xA7");
    // The field holds the bytes read as CP1250. With the Mazovia option set in the program
    // settings, the refresh maps them to the Polish letters; without it, the value is shown as
    // read.
    label.SetData(std::make_unique<MemoryDataset>(QStringLiteral("towary"), QStringList{QStringLiteral("NAZWA")},
                                                  std::vector<QVariant>{QVariant(FromCp1250(mazovia))}));
    TTextTT* t = AddText(QStringLiteral("x"));
    t->Field = QStringLiteral("NAZWA");
    // The option is read at each refresh, so toggling it between two refreshes changes the result.
    TIniFile::Program().WriteBool(QStringLiteral("Konwersja"), QStringLiteral("Mazovia"), true);
    t->RefreshFromDatabase();
    EXPECT_EQ(t->GetText(), QStringLiteral("ĄĆĘŁŃÓŚŹŻąćęłńóśźż"));
    TIniFile::Program().WriteBool(QStringLiteral("Konwersja"), QStringLiteral("Mazovia"), false);
    t->RefreshFromDatabase();
    EXPECT_EQ(t->GetText(), FromCp1250(mazovia));

    // Swapping in new data with a null cell checks the null case on the same object.
    label.SetData(std::make_unique<MemoryDataset>(QStringLiteral("towary"), QStringList{QStringLiteral("NAZWA")},
                                                  std::vector<QVariant>{QVariant()}));
    t->RefreshFromDatabase();
    EXPECT_EQ(t->GetText(), QString()) << "a null value is an empty text";
}

TEST_F(TextTTTest, AdvancedTextFollowsItsSource)
{
    TTextTT* source = AddText(QStringLiteral("12,5"));
    source->ObjectName = QStringLiteral("Cena");
    auto* adv = static_cast<TAdvancedTextTT*>(label.Add(std::make_unique<TAdvancedTextTT>(&label)));
    // The source is found by the other object's ObjectName.
    adv->Sources[0] = QStringLiteral("Cena");
    adv->RecomputeFromSources();
    EXPECT_EQ(adv->GetText(), QStringLiteral("12,5"));
    // Kind 1 with multiplier "2" and 2 digits turns 12,5 (comma as decimal mark) into 25.0,
    // formatted by FormatArithmeticResult.
    adv->KindOfOperation = 1;
    adv->Multiplier = QStringLiteral("2");
    adv->Digits = 2;
    adv->RecomputeFromSources();
    EXPECT_EQ(adv->GetText(), FormatArithmeticResult(25.0, 2));
    adv->KindOfOperation = 0;
    // With kind 0, the source's visibility is carried over as well as its text.
    source->Invisible = true;
    adv->RecomputeFromSources();
    EXPECT_TRUE(adv->Invisible);
    EXPECT_TRUE(adv->IsAdvanced());
    EXPECT_EQ(adv->Role(), ObjectRole::TrueType);
    EXPECT_EQ(adv->Group(), AnchorGroup::Box);
}
