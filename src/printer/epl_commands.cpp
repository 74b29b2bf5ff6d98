// The EPL commands of every kind of object.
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

#include <algorithm>
#include <array>
#include <cstdlib>

using namespace barcode_cmd;

namespace {

QByteArray Position(const TThermalObject& object, const ObjectCall& call)
{
    return object.EplPosition(call.labelWidth, call.labelHeight, call.yShift, call.xShift, call.direction);
}

// ---- quoted data -------------------------------------------------------------

// Data stands between double quotes: a quote inside would close it and a
// line end would end the command, so the rest would run as commands. The
// language escapes a quote and the backslash itself with a backslash; line
// ends are dropped.
QByteArray Quoted(const QByteArray& data)
{
    QByteArray out;
    out.reserve(data.size() + 2);
    out += '"';
    for (const char c : data) {
        if (c == '\r' || c == '\n')
            continue;
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

// ---- printer-font texts ----------------------------------------------------

int Rotation(const TText& text, int direction)
{
    return Sideways(direction) ? text.Orientation % 4 : (text.Orientation + 3) % 4;
}

QByteArray Text(TThermalObject& object, const ObjectCall& call)
{
    TNumerator& text = As<TNumerator>(object);
    const QByteArray head = "A" + Position(text, call) + QByteArray::number(Rotation(text, call.direction)) + ","
                            + QByteArray::number(int(text.Font)) + ",1,1,N,";
    text.Sent = true;
    if (text.CountsOnPrinter(call)) {
        const QByteArray n = QByteArray::number(text.IndexInLabel());
        return "C" + n + "," + QByteArray::number(text.PrintedValue(call).size()) + ",N," + CounterSign(call.increment)
               + QByteArray::number(static_cast<unsigned long long>(std::llabs(call.increment))) + ",\" \"\n"
               + head + "C" + n + "\r\n";
    }
    return head + Quoted(ToCp1250(text.PrintedValue(call))) + "\r\n";
}

// ---- graphics placed by name -------------------------------------------------

QByteArray Recall(const TThermalObject& object, const ObjectCall& call, const QByteArray& name)
{
    return "GG" + Position(object, call) + "\"" + name + "\"\r\n";
}

QByteArray TrueType(TThermalObject& object, const ObjectCall& call)
{
    const QByteArray name = TrueTypeRecallName(object, PrinterFamily::Epl, call);
    return name.isEmpty() ? QByteArray() : Recall(object, call, name);
}

QByteArray Picture(TThermalObject& object, const ObjectCall& call)
{
    return Recall(object, call, PictureRecallName(object, PrinterFamily::Epl));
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
    return "X" + Position(box, call) + Sprintf("%d,", box.Dots(box.OrgLineSize)) + Sprintf("%d,%d\r\n", x, y);
}

QByteArray Line(TThermalObject& object, const ObjectCall& call)
{
    TLine& line = As<TLine>(object);
    if (!line.IsBlack())
        return {};
    int w, h;
    line.TurnedSizeDots(call.direction, w, h);
    line.Sent = true;
    return "LO" + Position(line, call) + Sprintf("%d,%d\r\n", w, h);
}

// ---- barcodes ------------------------------------------------------------------

// Symbology code by kind; the kinds drawn as graphics have none here.
constexpr std::array<const char*, kBarcodeKindCount> kCodes = {
    "3", "2", "1", "E30", "E80", "UA0", "", "", "", "9", "2D", "E30", "2", "1", "", "2U", "2", "",
};

// Height in dots the interpretation line takes from the bars.
int InterpretationAllowance(const TBarCode& code)
{
    if (!code.HumanReadable)
        return 0;
    switch (code.Kind) {
    case bcPDF417:
    case bcDatamatrix: return 0;
    case bcEAN13:
    case bcEAN8:
    case bcUPCA:
    case bcEAN2:
    case bcEAN13Var: return 21;
    case bcEAN128: return code.ThinBar == 1 ? 22 : 32;
    case bcITF14: return Itf14Allowance(code.ThinBar, code.LabelPrinterType() == 0);
    default: return 20;
    }
}

// A barcode the printer has no command for: its graphic, stored before
// the label, placed at the box.
QByteArray GraphicBarcode(TBarCode& code, const ObjectCall& call)
{
    code.Sent = true;
    const QByteArray name = BarcodeGraphicName(code, PrinterFamily::Epl, call);
    return "GG" + code.EplBoxPosition(call.labelWidth, call.labelHeight, call.yShift, call.xShift, call.direction)
           + "\"" + name + "\"\r\n";
}

QByteArray Barcode(TThermalObject& object, const ObjectCall& call)
{
    TBarCode& code = As<TBarCode>(object);
    if (!PrintsNatively(PrinterFamily::Epl, code))
        return GraphicBarcode(code, call);
    ApplyCode39Ratio(code);
    code.ThickBar = std::min(code.ThickBar, 24);
    const int kind = code.Kind;
    const int index = code.IndexInLabel();
    QString value = DataCharacters(PrintedValue(code, call, false), kind);
    // Code 128 in the automatic mode: the printer picks the subsets, the
    // data holds only the characters (a subset letter would be data too,
    // and so would the switches).
    if (IsCode128Kind(kind)) {
        const std::vector<Code128Piece> pieces = Code128PiecesOf(code, value);
        if (HasSwitch(pieces))
            value = PlainCode128(pieces);
    }

    QByteArray out;
    QByteArray data;
    if (PrinterCounts(code, call)) {
        out += Sprintf("C%d,%d,N,%s%lld,\"\"\n", index, int(value.size()), CounterSign(call.increment),
                       qAbs(static_cast<long long>(call.increment)));
        data = Sprintf("C%d", index);
    } else {
        data = Quoted(Printable(value));
    }
    const int height = BarHeightDots(code, InterpretationAllowance(code));
    out += "B" + Position(code, call)
           + Sprintf("%d,%s,%d,%d,%d,%s,", QuarterTurns(code, call.direction), kCodes[size_t(kind)], code.ThinBar,
                     std::min(WideBar(code), 24), height, code.HumanReadable ? "B" : "N")
           + data + "\r\n";
    code.Sent = true;
    return out;
}

}  // namespace

extern constexpr LanguageCommands kEplCommands = {
    .text = Text,
    .clock = DplClockCommands,  // the DPL clock record, as the printers have always been sent
    .trueType = TrueType,
    .barcode = Barcode,
    .rectangle = Rectangle,
    .line = Line,
    .picture = Picture,
};
