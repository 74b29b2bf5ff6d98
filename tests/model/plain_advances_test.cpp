#include "model/plain_advances.h"
#include "model/printer_font.h"
#include "text_fixture.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <gtest/gtest.h>
#include <random>

namespace {

// Texts where shaping would differ from adding advances up if the analysis
// let the wrong characters through: kerning pairs, ligatures, the dotless
// i of some monospace faces, and the values a print sets.
const char* const kTricky[] = {
    "", " ", "AV", "To", "WAVE", "fi", "ffl", "LT", "Y.", "r,", "ij", "Towar 12345", "K000123", "1/2", "P.O.",
    "~!@#$%^&*()_+{}|:\"<>?", "0123456789", "The quick brown fox jumps over the lazy dog",
};

std::vector<QString> Samples()
{
    std::vector<QString> texts;
    for (const char* t : kTricky)
        texts.push_back(QString::fromLatin1(t));
    std::mt19937 random(17);
    std::uniform_int_distribution<int> length(1, 24), ascii(0x20, 0x7E);
    for (int i = 0; i < 300; ++i) {
        QString t;
        for (int n = length(random); n > 0; --n)
            t.append(QChar(char16_t(ascii(random))));
        texts.push_back(t);
    }
    // Beyond printable ASCII the table never answers.
    texts.push_back(QStringLiteral("Zażółć"));
    texts.push_back(QStringLiteral("tab\there"));
    return texts;
}

// Every table answer equals what Qt's shaping gives, for the screen fonts of
// every printer font on the printer families with their own font columns,
// at several sizes, zooms and character gaps.
TEST(PlainAdvances, WidthsEqualShapedWidthsForEveryPrinterFont)
{
    const std::vector<QString> texts = Samples();
    int answered = 0, fonts = 0;
    for (int printer : {kDpl200, kZpl, kEpl}) {
        for (int font = 0; font < kPrinterFontCount; ++font) {
            for (double zoom : {1.0, 4.0}) {
                for (int gap : {-3, 0, 2, 5}) {
                    PrinterFontContext ctx;
                    ctx.printerType = printer;
                    ctx.zoom = zoom;
                    ctx.factorX = 203 / 105.0 * zoom;
                    const QFont qfont = MakeScreenFont(ScreenFontFor(font, 14, 1, ctx), gap);
                    const QFontMetrics metrics(qfont);
                    const PlainAdvances plain(qfont);
                    ++fonts;
                    for (const QString& text : texts) {
                        const std::optional<int> width = plain.Width(text);
                        if (!width)
                            continue;
                        ++answered;
                        ASSERT_EQ(*width, metrics.horizontalAdvance(text))
                            << "printer " << printer << " font " << font << " (" << qfont.family().toStdString()
                            << ") zoom " << zoom << " gap " << gap << " text \"" << text.toStdString() << '"';
                    }
                }
            }
        }
    }
    // The comparison means something only if the table answers most texts
    // of the monospace faces that stand in for the bitmap fonts.
    EXPECT_GT(answered, fonts * 100);
}

TEST(PlainAdvances, KerningAndSubstitutionKeepTheirCharactersOut)
{
    InstallPrinterFontSubstitution();
    QFont mono(QString::fromLatin1(kBitmapFontFace));
    mono.setPixelSize(20);
    const PlainAdvances monoTable(mono);
    EXPECT_GE(monoTable.PlainCount(), 90);
    EXPECT_TRUE(monoTable.Width(QStringLiteral("Towar 12345")).has_value());

    // This face turns "i" and "j" into their dotless forms before an accent
    // (a substitution of its default features): they are shaped, the rest
    // is added up.
    QFont dejaVuMono(QStringLiteral("DejaVu Sans Mono"));
    dejaVuMono.setPixelSize(20);
    ASSERT_EQ(QFontInfo(dejaVuMono).family(), QStringLiteral("DejaVu Sans Mono"));
    const PlainAdvances dejaVuTable(dejaVuMono);
    EXPECT_FALSE(dejaVuTable.Width(QStringLiteral("i")).has_value());
    EXPECT_FALSE(dejaVuTable.Width(QStringLiteral("Kij")).has_value());
    EXPECT_TRUE(dejaVuTable.Width(QStringLiteral("Towar 12345")).has_value());
    EXPECT_EQ(dejaVuTable.PlainCount(), 93);

    // The proportional face kerns "A" with "V" by a pair adjustment: the
    // table adds the pair's kerning to the two advances.
    QFont sans(QStringLiteral("Arial"));
    sans.setPixelSize(40);
    const QFontMetrics metrics(sans);
    const int apart = metrics.horizontalAdvance(QStringLiteral("A")) + metrics.horizontalAdvance(QStringLiteral("V"));
    ASSERT_NE(metrics.horizontalAdvance(QStringLiteral("AV")), apart)
        << "this system's stand-in for Arial does not kern; the case shows nothing here";
    const PlainAdvances sansTable(sans);
    for (const QString& text : {QStringLiteral("AV"), QStringLiteral("VAVAVA"), QStringLiteral("To W.")})
        EXPECT_EQ(sansTable.Width(text), metrics.horizontalAdvance(text)) << text.toStdString();
}

} // namespace
