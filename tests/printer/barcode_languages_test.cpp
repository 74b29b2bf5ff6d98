// Every barcode kind in every printer language: the language's own command
// with the data as the language defines it, or, for a kind the language has
// no command for, a graphic of the program's drawing, stored before the
// label and placed at the box, that a scanner reads as the object's value.
// The barcode sits at L 100, T 200, H 254 (tenths of a mm) on a 1000 x 500
// label at 203 dpi: x 80, y 160, 203 dots high; DPL row 18, column 39.
#include "model/barcode.h"
#include "model/barcode_symbol.h"
#include "model/label.h"
#include "printer/barcode_commands.h"
#include "printer/object_commands.h"
#include "support/test_env.h"

#include "barcode_decode.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

inline void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << '"' << bytes.left(300).toPercentEncoding(" ,.;:=+-()[]*#@<>^&$/\"").constData() << '"';
}

namespace {

constexpr int kDpl = 5;    // Citizen CLP 2001, 203 dpi
constexpr int kSato = 3;   // Sato CX200, 203 dpi
constexpr int kTsc = 24;   // TSC TTP-243, 203 dpi
constexpr int kEpl = 38;   // Zebra 2746e, 203 dpi
constexpr int kZpl = 35;   // Zebra Z4M Plus, 203 dpi

// A cell of the table: the object's commands in that language, without the
// position every command of the language starts with; null = a graphic.
using Cell = const char*;
constexpr Cell kGraphic = nullptr;

struct KindRow {
    TBarcodes kind;
    const char* value;
    const char* scanned;  // what a scanner reads from the object
    Cell dpl, sato, tsc, epl, zpl;
    std::function<void(TBarCode&)> setup = {};
};

void Pdf417Of3Columns(TBarCode& b)
{
    b.Pdf417Columns = 3;
    b.Pdf417SecurityLevel = 2;
}

const KindRow kRows[] = {
    {bc3of9, "AB-12", "AB-12",
     "1A6209200180039AB-12\r\n", "\033B102203AB-12", "BARCODE 80,160,\"39\",186,1,0,2,6,\"AB-12\"\r\n",
     "B80,160,0,3,2,6,183,B,\"AB-12\"\r\n", "^B3N,N,186,Y,N\r\n^FDAB-12^FS\r\n"},
    {bc2of5, "123456", "123456",
     "1D6209200180039123456\r\n", "\033B202203123456", "BARCODE 80,160,\"25\",186,1,0,2,6,\"123456\"\r\n",
     "B80,160,0,2,2,6,183,B,\"123456\"\r\n", "^B2N,186,Y,N,N\r\n^FD123456^FS\r\n"},
    // "&D" switches to subset C: the printer's own escape on DPL, the shift
    // code on Sato, ">5" on ZPL; the languages that pick subsets get the
    // characters.
    {bc128, "12&D3456", "123456",
     "1E2209200180039B12&D3456\r\n", "\033BG02203>H12>C3456", "BARCODE 80,160,\"128\",186,1,0,2,2,\"123456\"\r\n",
     "B80,160,0,1,2,2,183,B,\"123456\"\r\n", "^BCN,186,Y,N,N,N\r\n^FD12>53456^FS\r\n"},
    {bcEAN13, "590123412345", "5901234123457",
     "1F2209200180039590123412345\r\n", "\033BD302183590123412345",
     "BARCODE 80,160,\"EAN13\",197,1,0,2,2,\"5901234123457\"\r\n", "B80,160,0,E30,2,2,182,B,\"590123412345\"\r\n",
     "^BEN,186,Y,N\r\n^FD5901234123457^FS\r\n"},
    {bcEAN8, "9638507", "96385074",
     "1G22092001800399638507\r\n", "\033BD4021839638507", "BARCODE 80,160,\"EAN8\",197,1,0,2,2,\"96385074\"\r\n",
     "B80,160,0,E80,2,2,182,B,\"9638507\"\r\n", "^B8N,186,Y,N\r\n^FD96385074^FS\r\n"},
    {bcUPCA, "03600029145", "036000291452",
     "1B220920018003903600029145\r\n", kGraphic, "BARCODE 80,160,\"UPCA\",197,1,0,2,2,\"036000291452\"\r\n",
     "B80,160,0,UA0,2,2,182,B,\"03600029145\"\r\n", "^BUN,186,Y,N,N\r\n^FD036000291452^FS\r\n"},
    // No reader of ours knows a lone add-on: its graphic is checked bar by
    // bar against the symbol (below).
    {bcEAN2, "12", "12",
     "1M220920018003912\r\n", kGraphic, kGraphic, kGraphic, "^BSN,186,Y,N\r\n^FD12^FS\r\n"},
    // PDF417 itself (not Micro-PDF417): 3 columns and level 2 make 6 rows,
    // of 33 dots each to fill the box.
    {bcPDF417, "Tagora PDF417", "Tagora PDF417",
     "1z2200000180039F2000003Tagora PDF417\r\n", kGraphic, "PDF417 80,160,300,600,0,E1,W1,H4,\"Tagora PDF417\"\r\n",
     kGraphic, "^B7N,33,2,3,,N\r\n^FDTagora PDF417^FS\r\n", Pdf417Of3Columns},
    // GS1-128: FNC1 and the element strings (FNC1 again after a field of
    // varying length), never the parentheses.
    {bcEAN128, "(01)05901234123457(10)ABC", "0105901234123457" "10ABC",
     "1e2208800180039C&G010590123412345710&EABC\r\n191100200180063(01)05901234123457(10)ABC\r\n", kGraphic,
     kGraphic, kGraphic, "^BCN,186,Y,N,N,N\r\n^FD>;>8010590123412345710>6ABC^FS\r\n"},
    {bc93, "TAGORA 93", "TAGORA 93",
     "1O2209200180039TAGORA 93\r\n", kGraphic, "BARCODE 80,160,\"93\",186,1,0,2,2,\"TAGORA 93\"\r\n",
     "B80,160,0,9,2,2,183,B,\"TAGORA 93\"\r\n", "^BAN,186,Y,N,N\r\n^FDTAGORA 93^FS\r\n"},
    // The check digit: the printer's where its command adds one, ours
    // otherwise.
    {bc2of5Sum, "1234567", "12345670",
     "1J62092001800391234567\r\n", "\033B20220312345670", "BARCODE 80,160,\"25\",186,1,0,2,6,\"12345670\"\r\n",
     "B80,160,0,2D,2,6,183,B,\"1234567\"\r\n", "^B2N,186,Y,N,Y\r\n^FD1234567^FS\r\n"},
    {bcEAN13Var, "221234101234", "2212341012347",
     "1F2209200180039221234101234\r\n", "\033BD302183221234101234",
     "BARCODE 80,160,\"EAN13\",197,1,0,2,2,\"2212341012347\"\r\n", "B80,160,0,E30,2,2,182,B,\"221234101234\"\r\n",
     "^BEN,186,Y,N\r\n^FD2212341012347^FS\r\n"},
    {bc3Vudovev, "123456789012345", "1234567890123457",
     "1D62092001800391234567890123457\r\n", "\033B2022031234567890123457",
     "BARCODE 80,160,\"25\",186,1,0,2,6,\"1234567890123457\"\r\n", "B80,160,0,2,2,6,183,B,\"1234567890123457\"\r\n",
     "^B2N,186,Y,N,N\r\n^FD1234567890123457^FS\r\n"},
    // FNC1 inside a Code 128 value: DPL and ZPL spell it, the others get the
    // symbol as a graphic.
    {bcEAN128Dadure, "AB&G12", "AB\x1D" "12",
     "1E2209200180039BAB&G12\r\n", kGraphic, kGraphic, kGraphic, "^BCN,186,Y,N,N,N\r\n^FDAB>812^FS\r\n"},
    {bcCodabar, "A123456B", "A123456B",
     "1I2209200180039A123456B\r\n", kGraphic, kGraphic, kGraphic, "^BKN,N,186,Y,N,A,B\r\n^FD123456^FS\r\n"},
    {bcITF14, "1234567890123", "12345678901231",
     "1L62080001800391234567890123\r\n", "\033B20220312345678901231",
     "BARCODE 80,160,\"25\",186,1,0,2,6,\"12345678901231\"\r\n", "B80,160,0,2U,2,6,153,B,\"1234567890123\"\r\n",
     "^B2N,186,Y,N,N\r\n^FD12345678901231^FS\r\n"},
    {bc2of5Rarez, "123456", "123456",
     "1D6209200180039123456\r\n", "\033B202203123456", "BARCODE 80,160,\"25\",186,1,0,2,6,\"123456\"\r\n",
     "B80,160,0,2,2,6,183,B,\"123456\"\r\n", "^B2N,186,Y,N,N\r\n^FD123456^FS\r\n"},
    {bcDatamatrix, "Tagora DM 0042", "Tagora DM 0042",
     "1Wc2200000180039Tagora DM 0042\r\n", kGraphic, kGraphic, kGraphic, "^BXN,2,200\r\n^FDTagora DM 0042^FS\r\n"},
};
static_assert(std::size(kRows) == kBarcodeKindCount);

// What stands before every command of a language here: the position.
QByteArray CommonHead(PrinterFamily family)
{
    switch (family) {
    case PrinterFamily::Sato: return "\033%0\033V0160\033H0080";
    case PrinterFamily::Zpl: return "^BY2^FO80,160\r\n";
    default: return {};
    }
}

// The PCX picture inside a download (EPL, TSC) or an inline graphic (Sato),
// and the name it is stored under (empty for Sato).
struct Download {
    QByteArray name;
    QImage image;
};

Download ReadDownload(PrinterFamily family, const QByteArray& bytes)
{
    static const QRegularExpression kEpl(QStringLiteral("^GK\"([^\"]*)\"\r\nGM\"([^\"]*)\"(\\d+)\r\n"));
    static const QRegularExpression kTsc(QStringLiteral("^DOWNLOAD \"([^\"]*)\",(\\d+),"));
    static const QRegularExpression kSato(QStringLiteral("\033GP(\\d{5}),"));
    const QString head = QString::fromLatin1(bytes.left(80));
    QRegularExpressionMatch m;
    Download d;
    qsizetype start = -1, size = 0;
    if (family == PrinterFamily::Epl && (m = kEpl.match(head)).hasMatch()) {
        d.name = m.captured(2).toLatin1();
        size = m.captured(3).toLongLong();
    } else if (family == PrinterFamily::Tsc && (m = kTsc.match(head)).hasMatch()) {
        d.name = m.captured(1).toLatin1();
        size = m.captured(2).toLongLong();
    } else if (family == PrinterFamily::Sato && (m = kSato.match(head)).hasMatch()) {
        size = m.captured(1).toLongLong();
    } else {
        return d;
    }
    start = m.capturedEnd(0);
    d.image = ReadPcx(bytes.mid(start, size));
    return d;
}

class BarcodeLanguagesTest : public HomeTest {
protected:
    PrintState print;

    ObjectCall Call(int column = 1)
    {
        ObjectCall call;
        call.labelWidth = 1000;
        call.labelHeight = 500;
        call.column = column;
        call.state = &print;
        return call;
    }
};

TEST_F(BarcodeLanguagesTest, EveryKindHasItsCommandOrAGraphicThatScans)
{
    struct Language {
        const char* name;
        int printer;
        Cell KindRow::*cell;
    };
    const Language languages[] = {
        {"DPL", kDpl, &KindRow::dpl}, {"Sato", kSato, &KindRow::sato}, {"TSC", kTsc, &KindRow::tsc},
        {"EPL", kEpl, &KindRow::epl}, {"ZPL", kZpl, &KindRow::zpl},
    };
    for (const KindRow& row : kRows) {
        for (const Language& language : languages) {
            const std::string what = std::string(language.name) + " kind " + std::to_string(int(row.kind));
            TLabel label;
            label.WidthMM = 1000;
            label.HeightMM = 500;
            label.Printer = uint8_t(language.printer);
            auto* b = static_cast<TBarCode*>(label.Add(std::make_unique<TBarCode>(&label)));
            b->SetBoundsMM(100, 200, 300, 254);
            b->SetKind(row.kind);
            if (row.setup)
                row.setup(*b);
            b->SetText(row.value);
            const PrinterFamily family = FamilyOf(label.Printer);
            ObjectCall call = Call();
            call.text = b->GetText();
            const QByteArray download = GraphicDownload(family, *b, call);
            const QByteArray commands = ObjectCommands(family, *b, call);
            const Cell expected = row.*language.cell;
            EXPECT_EQ(barcode_cmd::PrintsNatively(family, *b), expected != kGraphic) << what;
            if (expected != kGraphic) {
                EXPECT_EQ(commands, CommonHead(family) + expected) << what;
                EXPECT_TRUE(download.isEmpty()) << what;
                continue;
            }
            // The graphic: Sato takes it inline at its place, the others store
            // it before the label and place it by name.
            Download d;
            if (family == PrinterFamily::Sato) {
                EXPECT_TRUE(download.isEmpty()) << what;
                EXPECT_TRUE(commands.startsWith("\033%0\033V0160\033H0080\033GP")) << what;
                d = ReadDownload(family, commands);
            } else {
                d = ReadDownload(family, download);
                const QByteArray place = family == PrinterFamily::Epl ? "GG80,160,\"" + d.name + "\"\r\n"
                                                                      : "PUTPCX 80,160,\"" + d.name + "\"\r\n";
                EXPECT_EQ(commands, place) << what;
            }
            ASSERT_FALSE(d.image.isNull()) << what;
#ifdef TAGORA_HAVE_ZXING
            if (row.kind != bcEAN2) {
                EXPECT_EQ(Decode(Aimed(d.image), row.kind), row.scanned) << what;
                continue;
            }
#endif
            // Bar by bar: every module of the symbol is 2 dots (ThinBar).
            EXPECT_EQ(Runs(d.image, 202), ModuleRuns(EncodeSymbol({row.kind, row.value}), 0, 2)) << what;
        }
    }
}

TEST_F(BarcodeLanguagesTest, EachColumnsGraphicShowsItsOwnCounterValue)
{
    TLabel label;
    label.WidthMM = 1000;
    label.HeightMM = 500;
    label.Printer = kTsc;
    auto* b = static_cast<TBarCode*>(label.Add(std::make_unique<TBarCode>(&label)));
    b->SetBoundsMM(100, 200, 300, 254);
    b->SetKind(bcDatamatrix);
    b->SetText("LOT 0041");
    b->IsNumerator = true;
    b->Step = 2;
    for (int column : {1, 2, 3}) {
        const Download d = ReadDownload(PrinterFamily::Tsc, GraphicDownload(PrinterFamily::Tsc, *b, Call(column)));
        EXPECT_EQ(d.name, QByteArray("$BM$000") + QByteArray::number(column) + ".PCX");
        ASSERT_FALSE(d.image.isNull());
#ifdef TAGORA_HAVE_ZXING
        EXPECT_EQ(Decode(Aimed(d.image), bcDatamatrix), "LOT 00" + std::to_string(39 + 2 * column)) << column;
#endif
    }
}

TEST_F(BarcodeLanguagesTest, AGraphicTurnsWithTheLabel)
{
    // Printed across the feed, the graphic is stored turned, like a
    // TrueType text's, and placed at the box's corner on the turned label.
    TLabel label;
    label.WidthMM = 1000;
    label.HeightMM = 500;
    label.Printer = kEpl;
    label.PrintDirection = 1;
    auto* b = static_cast<TBarCode*>(label.Add(std::make_unique<TBarCode>(&label)));
    b->SetBoundsMM(100, 200, 300, 254);
    b->SetKind(bcCodabar);
    b->SetText("A40156B");
    ObjectCall call = Call();
    call.direction = 1;
    const Download d = ReadDownload(PrinterFamily::Epl, GraphicDownload(PrinterFamily::Epl, *b, call));
    ASSERT_FALSE(d.image.isNull());
    EXPECT_EQ(d.image.width(), 203);  // the box's height, now across
    EXPECT_EQ(ObjectCommands(PrinterFamily::Epl, *b, call), "GG" + b->EplBoxPosition(1000, 500, 0, 0, 1) + "\"" + d.name + "\"\r\n");
#ifdef TAGORA_HAVE_ZXING
    EXPECT_EQ(Decode(Aimed(d.image), bcCodabar), "A40156B");
#endif
}

TEST_F(BarcodeLanguagesTest, AstroMedPrintsTheDplRecords)
{
    // Same records as DPL (this model is 300 dpi: DPL positions are in
    // hundredths of an inch whatever the resolution).
    for (const KindRow& row : kRows) {
        TLabel label;
        label.WidthMM = 1000;
        label.HeightMM = 500;
        label.Printer = 2;
        auto* b = static_cast<TBarCode*>(label.Add(std::make_unique<TBarCode>(&label)));
        b->SetBoundsMM(100, 200, 300, 254);
        b->SetKind(row.kind);
        b->SetText(row.value);
        ObjectCall call = Call();
        call.text = b->GetText();
        EXPECT_TRUE(barcode_cmd::PrintsNatively(PrinterFamily::AstroMed, *b)) << int(row.kind);
        EXPECT_TRUE(GraphicDownload(PrinterFamily::AstroMed, *b, call).isEmpty()) << int(row.kind);
        EXPECT_EQ(ObjectCommands(PrinterFamily::AstroMed, *b, call), ObjectCommands(PrinterFamily::Dpl, *b, call))
            << int(row.kind);
    }
}

}  // namespace
