// The ZPL commands of every kind of object.
// A printer command is built from several pieces for every label of a
// print: joined in one step, it takes one allocation instead of one per piece.
#define QT_USE_QSTRINGBUILDER
#include "core/code_page.h"
#include "core/strformat.h"
#include "model/barcode.h"
#include "model/barcode_symbol.h"
#include "model/date_time_text.h"
#include "model/line.h"
#include "model/numerator.h"
#include "printer/barcode_commands.h"
#include "printer/language_commands.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

using namespace barcode_cmd;

namespace {

// The place of a field, for its "^FO" line.
QByteArray Position(const TThermalObject& object, const ObjectCall& call)
{
    return object.ZplPosition(call.labelWidth, call.labelHeight, call.yShift, call.xShift, call.direction);
}

struct Point {
    int x = 0, y = 0;
};

Point PositionPoint(const TThermalObject& object, const ObjectCall& call)
{
    Point p;
    object.ZplPoint(call.labelWidth, call.labelHeight, call.yShift, call.xShift, call.direction, p.x, p.y);
    return p;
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
// switch), in the field-hex form when the data needs it, written behind
// `out`: the texts and barcodes of every label of a print come here.
void AppendFieldData(QByteArray& out, const QByteArray& data, const QByteArray& prefix = QByteArray())
{
    if (!NeedsFieldHex(data)) {
        out += "^FD" + prefix + data;
        return;
    }
    out += "^FH^FD" + prefix;
    for (const char c : data) {
        if (std::find(std::begin(kFieldHexEscaped), std::end(kFieldHexEscaped), c) != std::end(kFieldHexEscaped))
            AppendSprintf(out, "%c%02X", kHexIndicator, static_cast<unsigned char>(c));
        else
            out += c;
    }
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

// The "^FO" line and the "^A" font line, each with its line end, written
// behind `out`: two texts of every label of a print come here.
void AppendFieldHead(QByteArray& out, const TText& text, const ObjectCall& call)
{
    const int c = (text.Orientation + (Sideways(call.direction) ? 1 : 0) - 1) % 4;
    const Point at = PositionPoint(text, call);
    if (text.Font <= pfSansSerif || text.Font == pfTrueType)
        AppendSprintf(out, "^FO%d,%d\r\n^A%c%c,%d\r\n", at.x, at.y, kFontLetters[text.Font],
                      kRotationLetters[(c + 4) % 4], int(text.Size));
    else
        AppendSprintf(out, "^FO%d,%d\r\n^A%c%c\r\n", at.x, at.y, kFontLetters[text.Font],
                      kRotationLetters[(c + 4) % 4]);
}

QByteArray Text(TThermalObject& object, const ObjectCall& call)
{
    TNumerator& text = As<TNumerator>(object);
    text.SetText(text.GetText());  // a date is formatted afresh for every label
    QByteArray piece;
    piece.reserve(96);
    AppendFieldHead(piece, text, call);
    if (text.CountsOnPrinter(call)) {
        piece += "^SN" + SerialData(ToCp1250(text.PrintedValue(call))) + ","
                 + QByteArray::number(static_cast<long long>(call.increment))
                 + (text.FillingZero.isEmpty() ? ",N^FS" : ",Y^FS") + "\r\n";
    } else {
        AppendFieldData(piece, ToCp1250(text.PrintedValue(call)));
        piece += "^FS\r\n";
    }
    text.Sent = true;
    return piece;
}

QByteArray Clock(TThermalObject& object, const ObjectCall& call)
{
    TDateTimeTxt& clock = As<TDateTimeTxt>(object);
    clock.Sent = true;
    // "{", "%" and "#" become the printer's clock indicator characters.
    QByteArray out;
    AppendFieldHead(out, clock, call);
    out += "^FC{,%,#\r\n";
    AppendFieldData(out, ToCp1250(clock.GetText()));
    out += "^FS\r\n";
    return out;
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

// What follows the symbology letters, by kind, with the interpretation line
// and without; filled with the orientation letter and the height in dots.
// PDF417, Data Matrix and Codabar take further parameters (below).
struct Symbology {
    int kind;
    const char* withLine;
    const char* withoutLine;
};

constexpr Symbology kSymbologies[] = {
    {bc3of9, "^B3%s,N,%d,Y,N", "^B3%s,N,%d,N,N"},
    {bc2of5, "^B2%s,%d,Y,N,N", "^B2%s,%d,N,N,N"},
    {bc128, "^BC%s,%d,Y,N,N,N", "^BC%s,%d,N,N,N,N"},
    {bcEAN13, "^BE%s,%d,Y,N", "^BE%s,%d,N,N"},
    {bcEAN8, "^B8%s,%d,Y,N", "^B8%s,%d,N,N"},
    {bcUPCA, "^BU%s,%d,Y,N,N", "^BU%s,%d,N,N,N"},
    {bcEAN2, "^BS%s,%d,Y,N", "^BS%s,%d,N,N"},
    {bcEAN128, "^BC%s,%d,Y,N,N,N", "^BC%s,%d,N,N,N,N"},
    {bc93, "^BA%s,%d,Y,N,N", "^BA%s,%d,N,N,N"},
    {bc2of5Sum, "^B2%s,%d,Y,N,Y", "^B2%s,%d,N,N,Y"},
    {bcEAN13Var, "^BE%s,%d,Y,N", "^BE%s,%d,N,N"},
    {bc3Vudovev, "^B2%s,%d,Y,N,N", "^B2%s,%d,N,N,N"},
    {bcEAN128Dadure, "^BC%s,%d,Y,N,N,N", "^BC%s,%d,N,N,N,N"},
    {bcCodabar, "^BK%s,N,%d,Y,N", "^BK%s,N,%d,N,N"},
    {bcITF14, "^B2%s,%d,Y,N,N", "^B2%s,%d,N,N,N"},
    {bc2of5Rarez, "^B2%s,%d,Y,N,N", "^B2%s,%d,N,N,N"},
};

const Symbology* SymbologyOf(int kind)
{
    for (const Symbology& s : kSymbologies)
        if (s.kind == kind)
            return &s;
    return nullptr;
}

constexpr const char* kOrientationLetters[4] = {"N", "R", "I", "B"};

// Code 128 pieces as field data: the start subset and the switches as
// invocation codes. Subset B is where a field starts without one.
constexpr const char* kStartCodes[3] = {">9", "", ">;"};  // by subset A, B, C
constexpr const char* kSwitchCodes[3] = {">7", ">6", ">5"};

QByteArray Code128Data(const std::vector<Code128Piece>& pieces)
{
    // The code page turns each character into one byte on its own, so the
    // pieces are joined first and turned into bytes once.
    QString out;
    for (const Code128Piece& p : pieces) {
        switch (p.kind) {
        case Code128Piece::Start: out += QLatin1String(kStartCodes[p.subset]); break;
        case Code128Piece::Switch: out += QLatin1String(kSwitchCodes[p.subset]); break;
        case Code128Piece::Fnc1: out += QLatin1String(">8"); break;
        case Code128Piece::DigitPair: out += p.text; break;
        case Code128Piece::Character:
            // ">" starts an invocation code; "><" stands for the character.
            if (p.text == QLatin1String(">"))
                out += QLatin1String("><");
            else
                out += p.text;
            break;
        }
    }
    return Printable(out);
}

// "^B7": rows of `rowHeight` dots, security level, columns and rows (left to
// the printer when 0), truncation.
QByteArray Pdf417Command(const TBarCode& code, const char* orientation, const QString& value)
{
    int rows = code.Pdf417Rows;
    if (rows <= 0) {
        // The printer chooses the rows the way the program draws them; the
        // symbol fills the box either way.
        rows = EncodeSymbol({bcPDF417, value, ssB, 0, code.Pdf417Columns, code.Pdf417SecurityLevel,
                             code.Pdf417Truncated}).rows;
    }
    const int rowHeight = std::max(1, SymbolHeightDots(code) / std::max(rows, 1));
    auto optional = [](int v) { return v > 0 ? QByteArray::number(v) : QByteArray(); };
    return Sprintf("^B7%s,%d,%d,", orientation, rowHeight, code.Pdf417SecurityLevel) + optional(code.Pdf417Columns)
           + "," + optional(code.Pdf417Rows) + (code.Pdf417Truncated ? ",Y" : ",N");
}

QByteArray Barcode(TThermalObject& object, const ObjectCall& call)
{
    TBarCode& code = As<TBarCode>(object);
    ApplyCode39Ratio(code);
    const int kind = code.Kind;
    const char* orientation = kOrientationLetters[QuarterTurns(code, call.direction)];
    // Grown in place: a barcode of every label of a print comes here.
    QByteArray out;
    out.reserve(160);
    const Point at = PositionPoint(code, call);
    AppendSprintf(out, "^BY%d^FO%d,%d\r\n", code.ThinBar, at.x, at.y);
    const QString value = PrintedValue(code, call, true);
    // The field data: the value's own bytes unless a kind spells it otherwise.
    std::optional<QByteArray> data;
    QByteArray prefix;
    if (kind == bcPDF417) {
        out += Pdf417Command(code, orientation, value);
    } else if (kind == bcDatamatrix) {
        AppendSprintf(out, "^BX%s,%d,200", orientation, code.ThinBar);  // ECC 200, square, size by the data
    } else if (const Symbology* symbology = SymbologyOf(kind)) {
        const int height = BarHeightDots(code, code.HumanReadable ? TenthMmInDots(code, 21) : 0);
        AppendSprintf(out, code.HumanReadable ? symbology->withLine : symbology->withoutLine, orientation, height);
        if (kind == bcCodabar) {
            // Start and stop characters are parameters here, not data.
            const QString guarded = CodabarWithGuards(value);
            out += "," + Printable(guarded.left(1).toUpper()) + "," + Printable(guarded.right(1).toUpper());
            data = Printable(guarded.mid(1, guarded.size() - 2));
        } else if (kind == bcEAN2) {
            data = Printable(value.left(2));
        } else if (kind == bcITF14) {
            data = Printable(InterleavedDigits(kind, value));
        }
    }
    out += "\r\n";
    const bool printerCounts = PrinterCounts(code, call);
    if (IsCode128Kind(kind) || kind == bcEAN128) {
        const std::vector<Code128Piece> pieces = Code128PiecesOf(code, value);
        if (printerCounts)
            prefix = kStartCodes[pieces.front().subset];
        else
            data = Code128Data(pieces);
    }
    if (!data)
        data = Printable(value);
    if (printerCounts) {
        out += "^SN" + prefix + SerialData(*data) + Sprintf(",%lld", static_cast<long long>(call.increment))
               + (code.FillingZero.isEmpty() ? ",N^FS" : ",Y^FS");
    } else {
        AppendFieldData(out, *data);
        out += "^FS";
    }
    code.Sent = true;
    out += "\r\n";
    return out;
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
