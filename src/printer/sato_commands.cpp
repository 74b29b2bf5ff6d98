// The Sato commands of every kind of object. Sato printers keep no graphics
// between labels: TrueType texts and pictures travel inline at their place.
// A printer command is built from several pieces for every label of a
// print: joined in one step, it takes one allocation instead of one per piece.
#define QT_USE_QSTRINGBUILDER
#include "core/bitmap_routines.h"
#include "core/code_page.h"
#include "core/strformat.h"
#include "model/barcode.h"
#include "model/bitmap_picture.h"
#include "model/label.h"
#include "model/line.h"
#include "model/numerator.h"
#include "model/text_tt.h"
#include "printer/barcode_commands.h"
#include "printer/barcode_graphic.h"
#include "printer/graphic_download.h"
#include "printer/language_commands.h"

#include <algorithm>
#include <array>
#include <cstdlib>

using namespace barcode_cmd;

namespace {

// The label's copies, which a printer-side counter repeats each value for.
int Copies(const TThermalObject& object)
{
    return object.Label() ? object.Label()->NoOfCopies : 1;
}

// "\033F": the printer counts the field of `length` characters by `increment`.
QByteArray CounterField(const TThermalObject& object, int64_t increment, int length)
{
    return Sprintf("\033F%.4d%s%.4lld,%.2d", Copies(object), CounterSign(increment),
                   static_cast<long long>(std::llabs(increment)), length);
}

// ---- field data --------------------------------------------------------------

// ESC starts the next command: inside data it would end the field and run
// what follows. It is dropped from the data.
QByteArray FieldData(QByteArray data)
{
    data.removeIf([](char c) { return c == '\033'; });
    return data;
}

// ---- printer-font texts ----------------------------------------------------

// By printer font; the two scalable fonts take their size.
constexpr std::array<const char*, kPrinterFontCount> kFontSelections = {
    "PS\033L0101\033XU", "PS\033L0101\033XS", "PS\033L0101\033XM", "PS\033L0202\033XM",
    "PR\033L0101\033XB", "PS\033L0303\033XM", "PR\033L0202\033XB", nullptr, nullptr,
    "", "", "", "", "", "", "",
};

QByteArray FontSelection(const TText& text)
{
    if (text.Font == pfSansSerif)
        return "RDB00," + Sprintf("P%.2d,P%.2d,", text.Size, text.Size);
    if (text.Font == pfSerif)
        return "RDA00," + Sprintf("P%.2d,P%.2d,", text.Size, text.Size);
    return kFontSelections[text.Font];
}

QByteArray Text(TThermalObject& object, const ObjectCall& call)
{
    TNumerator& text = As<TNumerator>(object);
    QByteArray piece = text.SatoPosition(call.labelWidth, call.labelHeight, call.yShift, call.xShift, call.direction);
    const QString value = text.PrintedValue(call);
    if (text.CountsOnPrinter(call))
        piece += CounterField(text, call.increment, int(value.size()));
    piece += "\033" + FontSelection(text) + FieldData(ToCp1250(value));
    text.Sent = true;
    return piece;
}

// ---- graphics inline -----------------------------------------------------------

QByteArray TrueType(TThermalObject& object, const ObjectCall& call)
{
    TTextTT& text = As<TTextTT>(object);
    if (!text.Label())
        return {};
    text.Sent = true;
    if (call.UpdateOnly())
        return {};
    return text.SatoPosition(call.labelWidth, call.labelHeight, call.yShift, call.xShift, call.direction)
           + StoreGraphic(PrinterFamily::Sato, PrinterTypeOf(text), TrueTypeGraphic(text, PrinterFamily::Sato, call));
}

QByteArray Picture(TThermalObject& object, const ObjectCall& call)
{
    TBitmapPicture& picture = As<TBitmapPicture>(object);
    picture.PictureName = picture.MakePictureName(PrinterFamily::Sato);
    StoredGraphic g;
    g.name = picture.PictureName;
    g.mirrored = picture.Mirror;
    g.image = StretchBitmap(picture.ScreenImage(), picture.BoxDotsWidth(), picture.BoxDotsHeight());
    if (call.direction != 0)
        RotateBitmap(g.image, call.direction * 90);
    picture.Sent = true;
    return picture.SatoPosition(call.labelWidth, call.labelHeight, call.yShift, call.xShift, call.direction)
           + StoreGraphic(PrinterFamily::Sato, PrinterTypeOf(picture), g);
}

// ---- boxes and lines ---------------------------------------------------------

QByteArray Rectangle(TThermalObject& object, const ObjectCall& call)
{
    TRectangle& box = As<TRectangle>(object);
    // Colour means "not on this printer".
    if (!box.IsBlack())
        return {};
    const int t = box.Dots(box.OrgLineSize);
    int w, h;
    box.TurnedSizeDots(call.direction, w, h);
    box.Sent = true;
    return box.SatoPosition(call.labelWidth, call.labelHeight, call.yShift, call.xShift, call.direction)
           + Sprintf("\033FW%.2d%.2dV%.4dH%.4d", t, t, h, w);
}

QByteArray Line(TThermalObject& object, const ObjectCall& call)
{
    TLine& line = As<TLine>(object);
    if (!line.IsBlack())
        return {};
    const int w = line.Dots(line.WidthMM), h = line.Dots(line.HeightMM);
    bool horizontal = true;
    int thickness = h, length = w;
    // The printer's line command takes at most 99 dots of thickness.
    if (w > 99 || h > 99) {
        horizontal = w > h;
        thickness = std::min(horizontal ? h : w, 99);
        length = horizontal ? w : h;
    }
    if (Sideways(call.direction))
        horizontal = !horizontal;
    line.Sent = true;
    return line.SatoPosition(call.labelWidth, call.labelHeight, call.yShift, call.xShift, call.direction)
           + Sprintf("\033FW%.2d%s%.2d", thickness, horizontal ? "H" : "V", length);
}

// ---- barcodes ------------------------------------------------------------------

// Symbology of a kind with the interpretation line and without; kinds
// without an entry have no Sato command.
struct Symbology {
    const char* withLine;
    const char* withoutLine;
};

const Symbology* SymbologyOf(int kind)
{
    static constexpr Symbology kCode39 = {"\033B1%.2d%.3d", "\033B1%.2d%.3d"};
    static constexpr Symbology kInterleaved = {"\033B2%.2d%.3d", "\033B2%.2d%.3d"};
    static constexpr Symbology kCode128 = {"\033BG%.2d%.3d", "\033BG%.2d%.3d"};
    static constexpr Symbology kEan13 = {"\033BD3%.2d%.3d", "\033B3%.2d%.3d"};
    static constexpr Symbology kEan8 = {"\033BD4%.2d%.3d", "\033B4%.2d%.3d"};
    switch (kind) {
    case bc3of9: return &kCode39;
    case bc2of5:
    case bc2of5Sum:
    case bc3Vudovev:
    case bcITF14:
    case bc2of5Rarez: return &kInterleaved;
    case bc128:
    case bcEAN128Dadure: return &kCode128;
    case bcEAN13:
    case bcEAN13Var: return &kEan13;
    case bcEAN8: return &kEan8;
    default: return nullptr;
    }
}

// Code 128 data with the start code and the subset shift codes; FNC1 has
// no spelling here (such values go as graphics).
constexpr const char* kStartCodes[3] = {">G", ">H", ">I"};  // by subset A, B, C
constexpr const char* kShiftCodes[3] = {">E", ">D", ">C"};

QString Code128Data(const std::vector<Code128Piece>& pieces)
{
    QString out;
    for (const Code128Piece& p : pieces) {
        if (p.kind == Code128Piece::Start)
            out += QLatin1String(kStartCodes[p.subset]);
        else if (p.kind == Code128Piece::Switch)
            out += QLatin1String(kShiftCodes[p.subset]);
        else
            out += p.text;
    }
    return out;
}

// A barcode the printer has no command for: its graphic, inline at the box.
QByteArray GraphicBarcode(TBarCode& code, const ObjectCall& call)
{
    code.Sent = true;
    return code.SatoBoxPosition(call.labelWidth, call.labelHeight, call.yShift, call.xShift, call.direction)
           + StoreGraphic(PrinterFamily::Sato, PrinterTypeOf(code), BarcodeGraphic(code, PrinterFamily::Sato, call));
}

QByteArray Barcode(TThermalObject& object, const ObjectCall& call)
{
    TBarCode& code = As<TBarCode>(object);
    if (!PrintsNatively(PrinterFamily::Sato, code))
        return GraphicBarcode(code, call);
    ApplyCode39Ratio(code);
    const int kind = code.Kind;
    QString data = InterleavedDigits(kind, PrintedValue(code, call, true));
    if (kind == bcEAN13 || kind == bcEAN13Var)
        data = data.left(12);
    else if (kind == bcEAN8)
        data = data.left(7);
    else if (IsCode128Kind(kind)) {
        // Without switches the value goes as it is: the printer starts in
        // subset B, and a scanner reads the same characters.
        const std::vector<Code128Piece> pieces = Code128PiecesOf(code, data);
        if (HasSwitch(pieces))
            data = Code128Data(pieces);
    }
    QByteArray out = code.SatoPosition(call.labelWidth, call.labelHeight, call.yShift, call.xShift, call.direction);
    if (PrinterCounts(code, call))
        out += CounterField(code, call.increment, int(data.size()));
    if (const Symbology* symbology = SymbologyOf(kind)) {
        const bool retail = kind == bcEAN13 || kind == bcEAN13Var || kind == bcEAN8;
        const int height = BarHeightDots(code, retail && code.HumanReadable ? TenthMmInDots(code, 25) : 0);
        out += Sprintf(code.HumanReadable ? symbology->withLine : symbology->withoutLine, code.ThinBar, height);
    }
    code.Sent = true;
    return out + FieldData(Printable(data));
}

}  // namespace

extern constexpr LanguageCommands kSatoCommands = {
    .text = Text,
    .clock = DplClockCommands,  // the DPL clock record, as the printers have always been sent
    .trueType = TrueType,
    .barcode = Barcode,
    .rectangle = Rectangle,
    .line = Line,
    .picture = Picture,
};
