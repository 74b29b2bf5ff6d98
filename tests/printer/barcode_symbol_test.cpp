// Barcode symbols drawn on screen and on the driver canvas scan back to
// their values (read with zxing-cpp), and the drawing follows the object:
// box, turn, interpretation line.
#include "model/label.h"
#include "model/barcode.h"
#include "model/barcode_modules.h"
#include "model/barcode_symbol.h"
#include "support/test_env.h"

#include <QDir>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

#include "barcode_decode.h"

namespace {

struct SymbolCase {
    const char* name;
    TBarcodes kind;
    const char* value;
    const char* decoded;
    std::function<void(TBarCode&)> setup = {};
};

// Values and what a scanner reads from them.
const SymbolCase kSymbols[] = {
    {"EAN-13", bcEAN13, "590123412345", "5901234123457"},
    {"EAN-13 variable", bcEAN13Var, "221234101234", "2212341012347"},
    {"EAN-8", bcEAN8, "9638507", "96385074"},
    {"UPC-A", bcUPCA, "03600029145", "036000291452"},
    {"Code 39", bc3of9, "AB-12 $", "AB-12 $"},
    {"Code 93", bc93, "TAGORA 93", "TAGORA 93"},
    {"Code 128 escapes", bc128, "12&D3456", "123456"},
    {"Code 128 subset C to B", bc128, "1234&EAb", "1234Ab", [](TBarCode& b) { b.Subset128 = ssC; }},
    {"Code 128 FNC1 inside", bc128, "AB&G12", "AB\x1D" "12"},
    {"Interleaved 2 of 5", bc2of5, "123456", "123456"},
    {"Interleaved 2 of 5, odd digit dropped", bc2of5, "1234567", "123456"},
    {"2 of 5 with check", bc2of5Sum, "1234567", "12345670"},
    {"ITF-14", bcITF14, "1234567890123", "12345678901231"},
    {"Codabar", bcCodabar, "A123456B", "A123456B"},
    {"Codabar without guards", bcCodabar, "40156", "A40156A"},
    {"PDF417", bcPDF417, "Tagora PDF417 test", "Tagora PDF417 test",
     [](TBarCode& b) { b.Pdf417Columns = 3; b.Pdf417SecurityLevel = 2; }},
    {"Data Matrix", bcDatamatrix, "Tagora DM 0042", "Tagora DM 0042"},
    {"GS1-128", bcEAN128, "(01)05901234123457(10)ABC", "0105901234123457" "10ABC"},
};

class BarcodeSymbolTest : public HomeTest {
protected:
    BarcodeSymbolTest()
    {
        label.WidthMM = 1000;
        label.HeightMM = 600;
    }
    TBarCode* Make(const SymbolCase& c, int orientation = 1)
    {
        auto* b = static_cast<TBarCode*>(label.Add(std::make_unique<TBarCode>(&label)));
        b->SetBoundsMM(50, 50, 300, 200);
        b->Orientation = uint8_t(orientation);
        b->SetKind(c.kind);
        if (c.setup)
            c.setup(*b);
        b->SetText(c.value);
        // Kinds that size to nothing (GS1-128) and the square ones get room.
        if (b->WidthMM < 200 || c.kind == bcPDF417 || c.kind == bcDatamatrix)
            b->SetBoundsMM(50, 50, orientation % 2 ? 600 : 300, orientation % 2 ? 300 : 600);
        return b;
    }
    TLabel label;
};

QImage ScreenImage(TBarCode& b, double zoom)
{
    const int margin = 60;
    QImage image(int(std::lround(b.WidthMM * 0.8 * zoom)) + 2 * margin,
                 int(std::lround(b.HeightMM * 0.8 * zoom)) + 2 * margin, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.translate(margin, margin);
    b.paint(p, zoom);
    p.end();
    return image;
}

// The label as the driver draws it at 300 dpi.
QImage DriverImage(TBarCode& b, const TLabel& label)
{
    const double dot = 254.0 / 300;
    QImage image(int(label.WidthMM / dot), int(label.HeightMM / dot), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    b.DrawOnPrinterCanvas(p, dot);
    p.end();
    return image;
}


TEST_F(BarcodeSymbolTest, ScreenSymbolsScanBackToTheirValues)
{
#ifndef TAGORA_HAVE_ZXING
    GTEST_SKIP() << "zxing-cpp not available";
#else
    for (const SymbolCase& c : kSymbols) {
        TBarCode* b = Make(c);
        EXPECT_EQ(Decode(ScreenImage(*b, 2.0), c.kind), c.decoded) << c.name;
    }
#endif
}

TEST_F(BarcodeSymbolTest, TurnedSymbolsStillScan)
{
#ifndef TAGORA_HAVE_ZXING
    GTEST_SKIP() << "zxing-cpp not available";
#else
    for (int o : {2, 3, 4}) {
        for (const SymbolCase& c : {kSymbols[0], kSymbols[6], kSymbols[15]}) {
            TBarCode* b = Make(c, o);
            EXPECT_EQ(Decode(ScreenImage(*b, 2.0), c.kind), c.decoded) << c.name << " orientation " << o;
        }
    }
#endif
}

TEST_F(BarcodeSymbolTest, DriverCanvasSymbolsScan)
{
#ifndef TAGORA_HAVE_ZXING
    GTEST_SKIP() << "zxing-cpp not available";
#else
    for (const SymbolCase& c : kSymbols) {
        TBarCode* b = Make(c);
        EXPECT_EQ(Decode(DriverImage(*b, label), c.kind), c.decoded) << c.name;
    }
#endif
}

TEST_F(BarcodeSymbolTest, DriverSymbolsTakeWholeDotsPerModule)
{
    // Objects at the size they give themselves. Codabar used to be squeezed
    // to 1.5 dots per narrow element, GS1-128 to no width at all: every
    // module is a whole number of dots on the 300-dpi page now, and each
    // symbol scans from it.
    for (const SymbolCase& c : {kSymbols[6], kSymbols[13], kSymbols[14], kSymbols[17], kSymbols[4]}) {
        auto* b = static_cast<TBarCode*>(label.Add(std::make_unique<TBarCode>(&label)));
        b->SetBoundsMM(50, 50, 300, 200);
        b->SetKind(c.kind);
        b->SetText(c.value);
        const QImage page = DriverImage(*b, label);
        const std::vector<int> runs = Runs(page, int(100 / (254.0 / 300)));
        ASSERT_FALSE(runs.empty()) << c.name;
        const int dots = *std::min_element(runs.begin(), runs.end());
        EXPECT_GE(dots, 1) << c.name;
        EXPECT_EQ(runs, ModuleRuns(EncodeSymbol({c.kind, b->SymbolValue(), b->Subset128}), 0, dots)) << c.name;
#ifdef TAGORA_HAVE_ZXING
        EXPECT_EQ(Decode(page, c.kind), c.decoded) << c.name;
#endif
        label.Remove(b);
    }
    // Turned upside down, on whole dots all the same.
    auto* b = static_cast<TBarCode*>(label.Add(std::make_unique<TBarCode>(&label)));
    b->SetBoundsMM(50, 50, 300, 200);
    b->Orientation = 3;
    b->SetKind(bcCodabar);
    b->SetText("A123456B");
    std::vector<int> runs = Runs(DriverImage(*b, label), int(200 / (254.0 / 300)));
    std::reverse(runs.begin(), runs.end());
    ASSERT_FALSE(runs.empty());
    const int dots = *std::min_element(runs.begin(), runs.end());
    EXPECT_EQ(runs, ModuleRuns(EncodeSymbol({bcCodabar, "A123456B"}), 0, dots));
}

TEST_F(BarcodeSymbolTest, PdfFromTheDriverPathScans)
{
#ifndef TAGORA_HAVE_ZXING
    GTEST_SKIP() << "zxing-cpp not available";
#else
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm not available to rasterise the PDF";
    for (const SymbolCase& c : {kSymbols[0], kSymbols[6], kSymbols[12], kSymbols[15], kSymbols[16]}) {
        TBarCode* b = Make(c);
        const QString pdf = home.file(QStringLiteral("label.pdf"));
        {
            QPdfWriter writer(pdf);
            writer.setResolution(300);
            writer.setPageSize(QPageSize(QSizeF(label.WidthMM / 10.0, label.HeightMM / 10.0), QPageSize::Millimeter));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter p(&writer);
            b->DrawOnPrinterCanvas(p, 254.0 / 300);
        }
        const QString prefix = home.file(QStringLiteral("page"));
        ASSERT_EQ(QProcess::execute(pdftoppm, {"-r", "300", "-gray", "-png", "-singlefile", pdf, prefix}), 0);
        const QImage page(prefix + ".png");
        ASSERT_FALSE(page.isNull());
        EXPECT_EQ(Decode(page, c.kind), c.decoded) << c.name;
    }
#endif
}

TEST_F(BarcodeSymbolTest, Code128IsBuiltFromTheProgramsCodewords)
{
    // Start B, "1", "2", code C, 34, 56, check, stop: 11 modules each and 13
    // for the stop, 90 in all, the first pattern being start B.
    const SymbolModules m = EncodeSymbol({bc128, "12&D3456", ssB});
    ASSERT_EQ(m.columns, 8 * 11 + 2);
    EXPECT_EQ(m.readable, "123456");
    std::string start;
    for (int c = 0; c < 11; ++c)
        start += m.at(0, c) ? '1' : '0';
    EXPECT_EQ(start, "11010010000");  // 211214
    std::string stop;
    for (int c = m.columns - 13; c < m.columns; ++c)
        stop += m.at(0, c) ? '1' : '0';
    EXPECT_EQ(stop, "1100011101011");  // 2331112
}

TEST_F(BarcodeSymbolTest, Gs1IsTheSymbolThePrintersGet)
{
    // Start C, FNC1, the element strings (FNC1 after the field of varying
    // length), the identifiers in parentheses on the interpretation line.
    const SymbolModules m = EncodeSymbol({bcEAN128, "[10]AB1[21]77"});
    EXPECT_EQ(m.readable, "(10)AB1(21)77");
    // Start C, FNC1, 10, code B, A, B, 1, FNC1, 2, 1, 7, 7, check, stop.
    const Code128Encoding e = EncodeCode128("&G10AB1&G2177", ssC);
    EXPECT_EQ(e.codewords.size(), 14u);
    EXPECT_EQ(m.columns, 14 * 11 + 2);
    EXPECT_EQ(Gs1EscapedValue("(10)AB1(21)77"), "&G10AB1&G2177");
    EXPECT_EQ(Gs1EscapedValue("(01)05901234123457(21)77"), "&G0105901234123457" "2177");
    EXPECT_EQ(Gs1EscapedValue("0105901234123457"), "&G0105901234123457");
}

TEST_F(BarcodeSymbolTest, NothingIsDrawnWithoutAValueExceptEan13)
{
    auto inked = [](const QImage& img) {
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 128)
                    return true;
        return false;
    };
    TBarCode* code = Make({"empty 128", bc128, "", ""});
    EXPECT_FALSE(inked(ScreenImage(*code, 1.0)));
    TBarCode* ean = Make({"empty EAN", bcEAN13, "", ""});
    const QImage zeros = ScreenImage(*ean, 2.0);
    EXPECT_TRUE(inked(zeros));
#ifdef TAGORA_HAVE_ZXING
    EXPECT_EQ(Decode(zeros, bcEAN13), "0000000000000");
#endif
    TBarCode* letters = Make({"bad EAN", bcEAN13, "ABC", ""});
    EXPECT_FALSE(inked(ScreenImage(*letters, 1.0)));
}

}  // namespace
