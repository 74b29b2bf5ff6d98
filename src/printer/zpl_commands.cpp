// The ZPL commands of every kind of object.
// A printer command is built from several pieces for every label of a
// print: joined in one step, it takes one allocation instead of one per piece.
#define QT_USE_QSTRINGBUILDER
#include "core/code_page.h"
#include "core/strformat.h"
#include "model/barcode.h"
#include "model/date_time_text.h"
#include "model/line.h"
#include "model/numerator.h"
#include "printer/barcode_commands.h"
#include "printer/language_commands.h"

#include <algorithm>
#include <iterator>
#include <utility>

using namespace barcode_cmd;

namespace {

// The place of a field, for its "^FO" line.
QByteArray Position(const TThermalObject& object, const ObjectCall& call)
{
    return object.ZplPosition(call.labelWidth, call.labelHeight, call.yShift, call.xShift, call.direction);
}

// ---- field data ------------------------------------------------------------

// A value holding the command prefixes "^" or "~" would end its field and
// run whatever follows. Such data goes in the field-hex form ("^FH", "_"
// followed by two hex digits); data without them keeps its plain form, so
// ordinary jobs are unchanged. The job never changes the prefixes (no "^CC"
// or "~CT"), so these two are the ones the printer reads.
constexpr char kHexIndicator = '_';
constexpr char kFieldHexEscaped[] = {'^', '~', kHexIndicator};

bool NeedsFieldHex(const QByteArray& data)
{
    return data.contains('^') || data.contains('~');
}

// "^FD" with `data` (behind the plain `prefix`, e.g. a Code 128 subset
// switch), in the field-hex form when the data needs it.
QByteArray FieldData(const QByteArray& data, const QByteArray& prefix = QByteArray())
{
    if (!NeedsFieldHex(data))
        return "^FD" + prefix + data;
    QByteArray out = "^FH^FD" + prefix;
    for (const char c : data) {
        if (std::find(std::begin(kFieldHexEscaped), std::end(kFieldHexEscaped), c) != std::end(kFieldHexEscaped))
            out += Sprintf("%c%02X", kHexIndicator, static_cast<unsigned char>(c));
        else
            out += c;
    }
    return out;
}

// The start value of a counter the printer steps itself ("^SN"). A counter
// counts digits and letters; a caret or tilde given to one from outside
// would start a command, so it prints as a blank.
QByteArray SerialData(QByteArray data)
{
    if (NeedsFieldHex(data))
        data.replace('^', ' ').replace('~', ' ');
    return data;
}

// ---- printer-font texts and the clock -------------------------------------

constexpr char kFontLetters[kPrinterFontCount + 1] = "0ABDEFGHPZQRSTUV";
constexpr char kRotationLetters[] = "NRIB";

// The "^FO" line and the "^A" font line, each with its line end.
QByteArray FieldHead(const TText& text, const ObjectCall& call)
{
    const int c = (text.Orientation + (Sideways(call.direction) ? 1 : 0) - 1) % 4;
    QByteArray head = "^FO" + Position(text, call) + "\r\n^A" + kFontLetters[text.Font] + kRotationLetters[(c + 4) % 4];
    if (text.Font <= pfSansSerif || text.Font == pfTrueType)
        head += "," + QByteArray::number(text.Size);
    return head + "\r\n";
}

QByteArray Text(TThermalObject& object, const ObjectCall& call)
{
    TNumerator& text = As<TNumerator>(object);
    text.SetText(text.GetText());  // a date is formatted afresh for every label
    QByteArray piece = FieldHead(text, call);
    if (text.CountsOnPrinter(call)) {
        piece += "^SN" + SerialData(ToCp1250(text.PrintedValue(call))) + ","
                 + QByteArray::number(static_cast<long long>(call.increment))
                 + (text.FillingZero.isEmpty() ? ",N^FS" : ",Y^FS") + "\r\n";
    } else {
        piece += FieldData(ToCp1250(text.PrintedValue(call))) + "^FS\r\n";
    }
    text.Sent = true;
    return piece;
}

QByteArray Clock(TThermalObject& object, const ObjectCall& call)
{
    TDateTimeTxt& clock = As<TDateTimeTxt>(object);
    clock.Sent = true;
    // "{", "%" and "#" become the printer's clock indicator characters.
    return FieldHead(clock, call) + "^FC{,%,#\r\n" + FieldData(ToCp1250(clock.GetText())) + "^FS\r\n";
}

// ---- graphics placed by name -------------------------------------------------

QByteArray Recall(const TThermalObject& object, const ObjectCall& call, const QByteArray& name)
{
    return "^FO" + Position(object, call) + "\r\n^XG" + name + "^FS\r\n";
}

QByteArray TrueType(TThermalObject& object, const ObjectCall& call)
{
    const QByteArray name = TrueTypeRecallName(object, PrinterFamily::Zpl, call);
    return name.isEmpty() ? QByteArray() : Recall(object, call, name);
}

QByteArray Picture(TThermalObject& object, const ObjectCall& call)
{
    return Recall(object, call, PictureRecallName(object, PrinterFamily::Zpl));
}

// ---- boxes and lines (any colour prints black) -------------------------------

QByteArray Rectangle(TThermalObject& object, const ObjectCall& call)
{
    TRectangle& box = As<TRectangle>(object);
    int w, h;
    box.TurnedSizeDots(call.direction, w, h);
    box.Sent = true;
    return "^FO" + Position(box, call) + "\r\n" + Sprintf("^GB%d,%d,%d,B,0", w, h, box.Dots(box.OrgLineSize))
           + "^FS\r\n";
}

QByteArray Line(TThermalObject& object, const ObjectCall& call)
{
    TLine& line = As<TLine>(object);
    const int w = line.Dots(line.WidthMM), h = line.Dots(line.HeightMM);
    int a = 0, b = h, t = w;
    if (w > h) {
        a = w;
        b = 0;
        t = h;
    }
    if (Sideways(call.direction))
        std::swap(a, b);
    line.Sent = true;
    return "^FO" + Position(line, call) + "\r\n" + Sprintf("^GB%d,%d,%d,B,0", a, b, t) + "^FS\r\n";
}

// ---- barcodes ------------------------------------------------------------------

struct Symbology {
    int kind;
    const char* withLine;
    const char* withoutLine;
};

// Filled with the orientation letter and the height in dots.
constexpr Symbology kSymbologies[] = {
    {bc3of9, "^B3%s,N,%d,Y,N", "^B3%s,N,%d,N,N"},
    {bc2of5, "^B2%s,%d,Y,N,N", "^B2%s,%d,N,N,N"},
    {bc128, "^BC%s,%d,Y,N,N,N", "^BC%s,%d,N,N,N,N"},
    {bcEAN13, "^BE%s,%d,Y,N", "^BE%s,%d,N,N"},
    {bcEAN8, "^B8%s,%d,Y,N", "^B8%s,%d,N,N"},
    {bcUPCA, "^BU%s,%d,Y,N,N", "^BU%s,%d,N,N,N"},
    {bcPDF417, "^BF%s,%d,0", "^BF%s,%d,0"},
    {bc93, "^BA%s,%d,Y,N,N", "^BA%s,%d,N,N,N"},
    {bc2of5Sum, "^B2%s,%d,Y,N,Y", "^B2%s,%d,N,N,Y"},
};

const Symbology* SymbologyOf(int kind)
{
    for (const Symbology& s : kSymbologies)
        if (s.kind == kind)
            return &s;
    return nullptr;
}

constexpr const char* kOrientationLetters[4] = {"N", "R", "I", "B"};

QByteArray Barcode(TThermalObject& object, const ObjectCall& call)
{
    TBarCode& code = As<TBarCode>(object);
    ApplyCode39Ratio(code);
    const int kind = code.Kind;
    QByteArray out = Sprintf("^BY%d", code.ThinBar) + "^FO" + Position(code, call) + "\r\n";
    if (const Symbology* symbology = SymbologyOf(kind)) {
        // PDF417 always takes the full height: it has no interpretation line.
        const int height = BarHeightDots(code, code.HumanReadable && kind != bcPDF417 ? TenthMmInDots(code, 21) : 0);
        out += Sprintf(code.HumanReadable ? symbology->withLine : symbology->withoutLine,
                       kOrientationLetters[QuarterTurns(code, call.direction)], height);
    }
    out += "\r\n";
    QByteArray prefix;
    if (kind == bc128)
        prefix = code.Subset128 == ssA ? ">9" : code.Subset128 == ssC ? ">;" : "";
    const QByteArray value = Printable(PrintedValue(code, call, true));
    if (PrinterCounts(code, call))
        out += "^SN" + prefix + SerialData(value) + Sprintf(",%lld", static_cast<long long>(call.increment))
               + (code.FillingZero.isEmpty() ? ",N^FS" : ",Y^FS");
    else
        out += FieldData(value, prefix) + "^FS";
    code.Sent = true;
    return out + "\r\n";
}

}  // namespace

extern constexpr LanguageCommands kZplCommands = {
    .text = Text,
    .clock = Clock,
    .trueType = TrueType,
    .barcode = Barcode,
    .rectangle = Rectangle,
    .line = Line,
    .picture = Picture,
};
