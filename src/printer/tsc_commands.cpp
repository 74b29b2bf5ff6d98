// The TSC commands of every kind of object. TSC printers have no clock
// field here.
// A printer command is built from several pieces for every label of a
// print: joined in one step, it takes one allocation instead of one per piece.
#define QT_USE_QSTRINGBUILDER
#include "core/code_page.h"
#include "core/strformat.h"
#include "model/barcode.h"
#include "model/line.h"
#include "model/numerator.h"
#include "printer/barcode_commands.h"
#include "printer/barcode_graphic.h"
#include "printer/language_commands.h"
#include "printer/tsc_counters.h"

#include <array>

using namespace barcode_cmd;

namespace {

QByteArray Position(const TThermalObject& object, const ObjectCall& call)
{
    return object.TscPosition(call.labelWidth, call.labelHeight, call.yShift, call.xShift, call.direction);
}

// ---- quoted data -------------------------------------------------------------

// Data stands between double quotes: a quote inside would close it and a
// line end would end the command, so the rest would run as commands. The
// language writes a quote inside data as \["]; line ends are dropped.
constexpr char kEscapedQuote[] = "\\[\"]";

QByteArray Quoted(const QByteArray& data)
{
    QByteArray out;
    out.reserve(data.size() + 2);
    out += '"';
    for (const char c : data) {
        if (c == '\r' || c == '\n')
            continue;
        if (c == '"')
            out += kEscapedQuote;
        else
            out += c;
    }
    out += '"';
    return out;
}

// ---- printer-font texts ----------------------------------------------------

// Font names by printer font; fonts 9 and above have none.
constexpr std::array<const char*, kPrinterFontCount> kFontNames = {
    "1", "1", "2", "3", "4", "5", "5", "4", "4", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

// The text field up to and including ",1,1,".
QByteArray TextField(const TText& text, const ObjectCall& call)
{
    const int r = (text.Orientation + (Sideways(call.direction) ? 1 : 0) - 1) % 4;
    const char* name = kFontNames[text.Font];
    const QByteArray font = name ? QByteArray("\"") + name + "\"" : QByteArray();
    return "TEXT " + Position(text, call) + "," + font + "," + QByteArray::number(90 * ((r + 4) % 4)) + ",1,1,";
}

QByteArray Text(TThermalObject& object, const ObjectCall& call)
{
    TNumerator& text = As<TNumerator>(object);
    text.SetText(text.GetText());  // a date is formatted afresh for every label
    text.Sent = true;
    if (text.CountsOnPrinter(call)) {
        const QByteArray n = QByteArray::number(TscCounterSlot(text, call.column));
        return "SET COUNTER @" + n + " " + QByteArray::number(static_cast<long long>(call.increment)) + "\r\n"
               + "@" + n + "=" + Quoted(ToCp1250(text.PrintedValue(call))) + "\r\n"
               + TextField(text, call) + "@" + n + "\r\n";
    }
    return TextField(text, call) + Quoted(ToCp1250(text.PrintedValue(call))) + "\r\n";
}

// ---- graphics placed by name -------------------------------------------------

QByteArray Recall(const TThermalObject& object, const ObjectCall& call, const QByteArray& name)
{
    return "PUTPCX " + Position(object, call) + ",\"" + name + "\"\r\n";
}

QByteArray TrueType(TThermalObject& object, const ObjectCall& call)
{
    const QByteArray name = TrueTypeRecallName(object, PrinterFamily::Tsc, call);
    return name.isEmpty() ? QByteArray() : Recall(object, call, name);
}

QByteArray Picture(TThermalObject& object, const ObjectCall& call)
{
    return Recall(object, call, PictureRecallName(object, PrinterFamily::Tsc));
}

// ---- boxes and lines ---------------------------------------------------------

QByteArray Rectangle(TThermalObject& object, const ObjectCall& call)
{
    TRectangle& box = As<TRectangle>(object);
    // Colour means "not on this printer".
    if (!box.IsBlack())
        return {};
    int x, y;
    box.FarCornerDots(call.labelHeight, call.yShift, call.xShift, call.direction, x, y);
    box.Sent = true;
    return "BOX " + Position(box, call) + "," + Sprintf("%d,%d,%d", x, y, box.Dots(box.OrgLineSize)) + "\r\n";
}

// A bar of any colour prints black.
QByteArray Line(TThermalObject& object, const ObjectCall& call)
{
    TLine& line = As<TLine>(object);
    int w, h;
    line.TurnedSizeDots(call.direction, w, h);
    line.Sent = true;
    return "BAR " + Position(line, call) + "," + Sprintf("%d,%d", w, h) + "\r\n";
}

// ---- barcodes ------------------------------------------------------------------

// The BARCODE type of a kind; null where TSC has none here.
const char* BarcodeType(int kind)
{
    switch (kind) {
    case bc3of9: return "39";
    case bc2of5:
    case bc2of5Sum:
    case bc3Vudovev:
    case bcITF14:
    case bc2of5Rarez: return "25";
    case bc128:
    case bcEAN128Dadure: return "128";
    case bcEAN13:
    case bcEAN13Var: return "EAN13";
    case bcEAN8: return "EAN8";
    case bcUPCA: return "UPCA";
    case bc93: return "93";
    default: return nullptr;
    }
}

// Height the interpretation line takes from the bars, tenths of a mm.
double Allowance(int kind)
{
    switch (kind) {
    case bcEAN13:
    case bcEAN13Var:
    case bcEAN8:
    case bcUPCA: return 7;
    default: return 21;
    }
}

// A barcode the printer has no command for: its graphic, stored before
// the label, placed at the box.
QByteArray GraphicBarcode(TBarCode& code, const ObjectCall& call)
{
    code.Sent = true;
    return "PUTPCX " + code.TscBoxPosition(call.labelWidth, call.labelHeight, call.yShift, call.xShift, call.direction)
           + ",\"" + BarcodeGraphicName(code, PrinterFamily::Tsc, call) + "\"\r\n";
}

QByteArray Barcode(TThermalObject& object, const ObjectCall& call)
{
    TBarCode& code = As<TBarCode>(object);
    if (!PrintsNatively(PrinterFamily::Tsc, code))
        return GraphicBarcode(code, call);
    ApplyCode39Ratio(code);
    const int kind = code.Kind;
    const int index = TscCounterSlot(code, call.column);
    QString value = InterleavedDigits(kind, PrintedValue(code, call, true));
    // The "128" type picks the subsets itself: the data holds only the
    // characters, not the switches.
    if (IsCode128Kind(kind)) {
        const std::vector<Code128Piece> pieces = Code128PiecesOf(code, value);
        if (HasSwitch(pieces))
            value = PlainCode128(pieces);
    }
    const bool counts = PrinterCounts(code, call);
    const int degrees = 90 * QuarterTurns(code, call.direction);
    const QByteArray position = Position(code, call);

    QByteArray out;
    if (counts) {
        out += Sprintf("SET COUNTER @%d %lld\r\n", index, static_cast<long long>(call.increment));
        out += Sprintf("@%d=", index) + Quoted(Printable(value)) + "\r\n";
    }
    if (kind == bcPDF417) {
        out += "PDF417 " + position + Sprintf(",300,600,%d,E1,W1,H4,", degrees);
    } else {
        out += "BARCODE " + position + ",";
        if (const char* type = BarcodeType(kind)) {
            const int height = BarHeightDots(code, code.HumanReadable ? TenthMmInDots(code, Allowance(kind)) : 0);
            const bool twoWidths = IsTwoWidthKind(kind) || kind == bc93 || kind == bc3Vudovev || kind == bcITF14;
            out += Sprintf("\"%s\",%d,%d,%d,%d,%d,", type, height, code.HumanReadable ? 1 : 0, degrees, code.ThinBar,
                           twoWidths ? WideBar(code) : code.ThinBar);
        }
    }
    if (counts)
        out += Sprintf("@%d", index);
    else
        out += Quoted(Printable(value));
    code.Sent = true;
    return out + "\r\n";
}

}  // namespace

extern constexpr LanguageCommands kTscCommands = {
    .text = Text,
    .clock = nullptr,
    .trueType = TrueType,
    .barcode = Barcode,
    .rectangle = Rectangle,
    .line = Line,
    .picture = Picture,
};
