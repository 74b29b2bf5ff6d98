// The DPL commands of every kind of object (Citizen and Datamax printers and
// every model without a language of its own). The Astro-Med printers take
// the same records, but no printer-font texts.
// A printer command is built from several pieces for every label of a
// print: joined in one step, it takes one allocation instead of one per piece.
#define QT_USE_QSTRINGBUILDER
#include "core/code_page.h"
#include "core/rounding.h"
#include "core/strformat.h"
#include "model/barcode.h"
#include "model/bitmap_picture.h"
#include "model/date_time_text.h"
#include "model/label.h"
#include "model/line.h"
#include "model/numerator.h"
#include "model/text_tt.h"
#include "printer/barcode_commands.h"
#include "printer/dpl_vocabulary.h"
#include "printer/language_commands.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>
#include <utility>

using namespace barcode_cmd;

namespace {

// Beyond any printable field (a damaged file's length, say).
constexpr int32_t kMaxFieldWidth = 4096;

// ---- record data -------------------------------------------------------------

// A record ends at CR or LF, and SOH or STX (or their AS400 stand-ins "^"
// and "~") start a new command: none of them may reach the data of a
// record. Each becomes a blank, which keeps the field's length (a fast
// job's stored format and a printer counter rely on it).
constexpr char kRecordBreakers[] = {'\x01', '\x02', '\r', '\n'};

QByteArray RecordData(QByteArray data)
{
    const char soh = dpl::SohChar(), stx = dpl::StxChar();
    for (char& c : data) {
        if (c == soh || c == stx
            || std::find(std::begin(kRecordBreakers), std::end(kRecordBreakers), c) != std::end(kRecordBreakers))
            c = ' ';
    }
    return data;
}

// ---- printer-font texts ----------------------------------------------------

// DPL texts carry their first 0xB1 byte as 0xF1, where the printer's
// resident fonts hold that character; later ones go unchanged.
constexpr char kDplMovedByte = char(0xB1);
constexpr char kDplMovedTo = char(0xF1);

// DPL size codes of the sans-serif font, by point size.
struct SizeCode { int points; int code; };
constexpr std::array<SizeCode, 10> kDplSansSizeCodes = {{
    {6, 1}, {8, 2}, {10, 3}, {12, 4}, {14, 5}, {18, 6}, {24, 7}, {30, 8}, {36, 9}, {48, 10},
}};

int DplSansSizeCode(int points)
{
    for (const auto& s : kDplSansSizeCodes)
        if (s.points == points)
            return s.code;
    return 0;
}

// The record header: rotation, font character, "11", size field and
// position (font 9 adds its point-size part after the position).
void AppendRecordHeader(QByteArray& out, const TText& text, const ObjectCall& call)
{
    if (text.Font == pfTrueType) {
        const QByteArray pos = text.DplPosition(call.labelWidth, call.labelHeight, call.yShift, call.xShift, call.direction);
        AppendSprintf(out, "%d911S99%sP%.3dP%.3d", int(text.Orientation), pos.constData(), text.Size, text.Size);
        return;
    }
    // Written in one step: two texts of every label of a print come here.
    int row = 0, column = 0;
    text.DplPoint(call.labelWidth, call.labelHeight, call.yShift, call.xShift, call.direction, row, column);
    const bool dpi290 = text.Label() && text.Label()->Dpi() == 290;
    const int rotation = text.DplRotation(call.direction);
    if (text.Font <= pf6)
        AppendSprintf(out, "%d%d11000%.4d%.4d", rotation, int(text.Font), row, column);
    else if (text.Font == pfSansSerif && dpi290)
        AppendSprintf(out, "%d911A%.2d%.4d%.4d", rotation, text.Size, row, column);
    else if (text.Font == pfSansSerif)
        AppendSprintf(out, "%d911%.3d%.4d%.4d", rotation, DplSansSizeCode(text.Size), row, column);
    else if (text.Font == pfSerif)
        AppendSprintf(out, dpi290 ? "%d911B%.2d%.4d%.4d" : "%d911C%.2d%.4d%.4d", rotation, text.Size, row, column);
    else
        AppendSprintf(out, "%d11000%.4d%.4d", rotation, row, column);
}

QByteArray RecordHeader(const TText& text, const ObjectCall& call)
{
    QByteArray out;
    AppendRecordHeader(out, text, call);
    return out;
}

// The update record of a field in a format the printer keeps.
QByteArray FieldUpdate(const TThermalObject& object, const QByteArray& value)
{
    return dpl::StxChar() + Sprintf("U%.2d", object.IndexInLabel() + 1) + value;
}

QByteArray Text(TThermalObject& object, const ObjectCall& call)
{
    TNumerator& text = As<TNumerator>(object);
    const bool fast = call.State().FastDatabasePrinting;
    // After the first record of a fast job the printer keeps the format and
    // only takes the new field values.
    const bool update = call.UpdateOnly();

    QByteArray v = RecordData(ToCp1250(call.text));
    const qsizetype at = v.indexOf(kDplMovedByte);
    if (at >= 0)
        v[at] = kDplMovedTo;
    if (fast && !text.Field.isEmpty()) {
        const qsizetype width = std::min(text.TextLength, kMaxFieldWidth);
        if (v.size() < width)
            v.prepend(QByteArray(width - v.size(), ' '));
    }
    text.Sent = true;
    if (update)
        return (text.Field.isEmpty() ? QByteArray() : FieldUpdate(text, v)) + "\r\n";

    QByteArray counter;
    if (text.CountsOnPrinter(call)) {
        if (text.FillingZero.isEmpty())
            text.FillingZero = QStringLiteral(" ");
        counter = CounterSign(call.increment) + ToCp1250(text.FillingZero)
                  + QByteArray::number(static_cast<unsigned long long>(std::llabs(call.increment))) + "\r\n";
    }
    QByteArray out;
    out.reserve(48 + v.size() + counter.size());
    AppendSprintf(out, "\033P%.2d\r\n", text.Gap);
    AppendRecordHeader(out, text, call);
    out += v + "\r\n" + counter;
    return out;
}

// ---- graphics placed by name -------------------------------------------------

QByteArray Recall(const TThermalObject& object, const ObjectCall& call, const QByteArray& name)
{
    const QByteArray pos = object.DplPosition(call.labelWidth, call.labelHeight, call.yShift, call.xShift, call.direction);
    return Sprintf("1Y11000%s%s\r\n", pos.constData(), name.constData());
}

QByteArray TrueType(TThermalObject& object, const ObjectCall& call)
{
    TTextTT& text = As<TTextTT>(object);
    if (!text.Label())
        return {};
    text.Sent = true;
    // A fast job's later records recall the format, placement included.
    if (call.UpdateOnly())
        return {};
    return Recall(text, call, text.MakeGraphicName(PrinterFamily::Dpl, call.column, call.GraphicsNamePrefix()));
}

// Astro-Med printers take the DPL box, line and picture records; of the
// other models only the Citizen and Datamax ones do.
template <PrinterFamily Family>
bool PlacesGraphics(const TThermalObject& object)
{
    return Family == PrinterFamily::AstroMed || HasDplGraphics(PrinterTypeOf(object));
}

template <PrinterFamily Family>
QByteArray Picture(TThermalObject& object, const ObjectCall& call)
{
    TBitmapPicture& picture = As<TBitmapPicture>(object);
    picture.PictureName = picture.MakePictureName(Family);
    if (!PlacesGraphics<Family>(picture))
        return {};
    picture.Sent = true;
    return Recall(picture, call, picture.PictureName);
}

// ---- boxes and lines ---------------------------------------------------------

// Box size in hundredths of an inch, across the feed first.
void BoxSize(const TRectangle& box, int direction, int& w, int& h)
{
    w = TenthMmToInch100(box.WidthMM + 1);
    h = TenthMmToInch100(box.HeightMM + 1);
    if (Sideways(direction))
        std::swap(w, h);
}

template <PrinterFamily Family>
QByteArray Rectangle(TThermalObject& object, const ObjectCall& call)
{
    TRectangle& box = As<TRectangle>(object);
    // Colour means "not on this printer".
    if (!box.IsBlack() || !PlacesGraphics<Family>(box))
        return {};
    int w, h;
    BoxSize(box, call.direction, w, h);
    const int t = TenthMmToInch100(box.OrgLineSize);
    const QByteArray pos = box.DplPosition(call.labelWidth, call.labelHeight, call.yShift, call.xShift, call.direction);
    box.Sent = true;
    return "1X11000" + Sprintf("%sb%.4d%.4d%.4d%.4d", pos.constData(), w, h, t, t) + "\r\n";
}

template <PrinterFamily Family>
QByteArray Line(TThermalObject& object, const ObjectCall& call)
{
    TLine& line = As<TLine>(object);
    if (!line.IsBlack() || !PlacesGraphics<Family>(line))
        return {};
    int w, h;
    BoxSize(line, call.direction, w, h);
    const QByteArray pos = line.DplPosition(call.labelWidth, call.labelHeight, call.yShift, call.xShift, call.direction);
    line.Sent = true;
    return "1X11000" + Sprintf("%sl%.4d%.4d", pos.constData(), w, h) + "\r\n";
}

// ---- barcodes ------------------------------------------------------------------

struct Identifier {
    const char* withLine;
    const char* withoutLine;
};

// By kind. GS1-128 always prints without the line (its own text record
// follows); ITF-14 has one identifier for both.
constexpr std::array<Identifier, kBarcodeKindCount> kIdentifiers = {{
    {"A", "a"}, {"D", "d"}, {"E", "e"}, {"F", "f"}, {"G", "g"}, {"B", "b"},
    {"M", "m"}, {"z", "z"}, {"e", "e"}, {"O", "o"}, {"J", "j"}, {"F", "f"},
    {"D", "d"}, {"E", "e"}, {"I", "i"}, {"L", "L"}, {"D", "d"}, {"Wc", "Wc"},
}};

// One width character: "0"-"9", then "A" onwards for 10 and more (up to
// "Z": larger widths, which only a damaged file can hold, stop there).
char WidthCharacter(int value)
{
    value = std::clamp(value, 0, 35);
    return value < 10 ? char('0' + value) : char(value + 55);
}

int RetailAllowance(int thinBar)
{
    switch (thinBar) {
    case 1: return 5;
    case 2: return 10;
    case 3: return 20;
    case 4: return 25;
    case 6: return 40;
    case 8: return 60;
    default: return 0;
    }
}

// Height taken from the symbol by the interpretation line, tenths of a mm.
int InterpretationAllowance(const TBarCode& code)
{
    if (!code.HumanReadable)
        return 0;
    const bool highResolution = code.LabelResolutionClass() >= 1;
    const int kind = code.Kind;
    if (kind == bcEAN128)
        return code.ThinBar > 2 ? 36 : 30;
    if (kind == bcITF14)
        return Itf14Allowance(code.ThinBar, highResolution || code.LabelPrinterType() == 0);
    if (IsEanUpcKind(kind))
        return highResolution ? RetailAllowance(code.ThinBar) : 21;
    if (highResolution)
        return IsCode128Kind(kind) ? 18 : 10;
    return 20;
}

// The text record under a GS1-128 symbol: the box shrunk to the strip of
// the interpretation line along the symbol's foot and centred on the text.
QByteArray Gs1TextRecord(TBarCode& code, const ObjectCall& call, int rotation, int allowance)
{
    const QString text = Gs1ReadableText(code.StoredText());
    const bool large = code.ThinBar > 2;
    const int textWidth = RoundHalfEven(text.size() * (large ? 16.9 : 14.15));
    const int strip = allowance - 3;
    const int32_t l = code.LeftMM, t = code.TopMM, w = code.WidthMM, h = code.HeightMM;
    // Through SetBoundsMM, so the strip is kept on the label like any box.
    switch (code.Orientation) {
    case 2:  // the foot of the symbol is on the left
        code.SetBoundsMM(l, t + (h - textWidth) / 2, strip, textWidth);
        break;
    case 3: code.SetBoundsMM(l + (w - textWidth) / 2, t, textWidth, strip); break;
    case 4: code.SetBoundsMM(l + w - strip, t + (h - textWidth) / 2, strip, textWidth); break;
    default: code.SetBoundsMM(l + (w - textWidth) / 2, t + h - strip, textWidth, strip); break;
    }
    const QByteArray position = code.DplPosition(call.labelWidth, call.labelHeight, call.yShift, call.xShift, call.direction);
    code.LeftMM = l, code.TopMM = t, code.WidthMM = w, code.HeightMM = h;
    return Sprintf("%d%s11%s%s", rotation, "9", large ? "003" : "002", position.constData()) + RecordData(Printable(text)) + "\r\n";
}

// Code 128 pieces in the printer's own spelling: the subset letter first,
// then "&G" for FNC1 and "&D", "&E", "&F" for the switches to C, B, A.
QString Code128Data(const std::vector<Code128Piece>& pieces)
{
    static constexpr const char* kLetters[3] = {"A", "B", "C"};
    static constexpr const char* kSwitches[3] = {"&F", "&E", "&D"};
    QString out;
    for (const Code128Piece& p : pieces) {
        switch (p.kind) {
        case Code128Piece::Start: out += QLatin1String(kLetters[p.subset]); break;
        case Code128Piece::Switch: out += QLatin1String(kSwitches[p.subset]); break;
        case Code128Piece::Fnc1: out += QStringLiteral("&G"); break;
        default: out += p.text; break;
        }
    }
    return out;
}

QByteArray BarcodeRecords(TBarCode& code, const ObjectCall& call)
{
    ApplyCode39Ratio(code);
    code.ThickBar = std::min(code.ThickBar, 24);
    const int kind = code.Kind;

    QString data = DataCharacters(PrintedValue(code, call, false), kind);
    if (IsCode128Kind(kind))
        data.prepend(SubsetLetter(code));
    else if (kind == bcPDF417)
        data.prepend(Pdf417Parameters(code));
    else if (kind == bcEAN128)
        data = Code128Data(Code128PiecesOf(code, data));  // the element strings, not their parentheses
    else if (kind == bcCodabar)
        data = CodabarWithGuards(data);

    if (call.State().FastDatabasePrinting && !code.Field.isEmpty()) {
        // Padded to the field's length so later records fit the stored format
        // (a length read from a damaged file must not become a huge field).
        data = data.rightJustified(std::clamp(code.TextLength, 0, kMaxFieldWidth), u' ');
        if (call.UpdateOnly())
            return FieldUpdate(code, RecordData(Printable(data))) + "\r\n";
    }

    const int rotation = code.DplRotation(call.direction);
    int row = 0, column = 0;
    code.DplPoint(call.labelWidth, call.labelHeight, call.yShift, call.xShift, call.direction, row, column);
    const Identifier& id = kIdentifiers[size_t(kind)];
    const char* identifier = code.HumanReadable ? id.withLine : id.withoutLine;
    char first = WidthCharacter(std::min(WideBar(code), 24));
    char second = WidthCharacter(code.ThinBar);
    int height = 0;
    const int allowance = InterpretationAllowance(code);
    if (kind == bcPDF417 || kind == bcDatamatrix) {
        std::swap(first, second);  // narrow first for the two-dimensional kinds
    } else {
        height = std::max(0, TenthMmToInch100(SymbolHeightTenthMm(code) - allowance));
    }
    QByteArray out;
    out.reserve(48 + data.size());
    // The position as DplPosition spells it, written in the same step.
    AppendSprintf(out, "%d%s%c%c%.3d%.4d%.4d", rotation, identifier, first, second, height, row, column);
    out += RecordData(Printable(data)) + "\r\n";
    if (kind == bcEAN128 && code.HumanReadable)
        out += Gs1TextRecord(code, call, rotation, allowance);
    if (PrinterCounts(code, call)) {
        const QString pad = code.FillingZero.isEmpty() ? QStringLiteral(" ") : code.FillingZero;
        out += CounterSign(call.increment) + Printable(pad) + QByteArray::number(qAbs(call.increment)) + "\r\n";
    }
    return out;
}

QByteArray Barcode(TThermalObject& object, const ObjectCall& call)
{
    TBarCode& code = As<TBarCode>(object);
    code.Sent = true;
    return BarcodeRecords(code, call);
}

}  // namespace

QByteArray DplClockCommands(TThermalObject& object, const ObjectCall& call)
{
    // A fast job keeps the format in the printer: the clock field goes with
    // the first record only.
    if (call.UpdateOnly())
        return {};
    TDateTimeTxt& clock = As<TDateTimeTxt>(object);
    clock.Sent = true;
    return RecordHeader(clock, call) + dpl::StxChar() + "T" + RecordData(ToCp1250(clock.GetText())) + "\r\n";
}

namespace {

// Astro-Med printers print no printer-font text, but a counter in the DPL
// text record, which they step themselves.
QByteArray AstroMedText(TThermalObject& object, const ObjectCall& call)
{
    return object.IsNumerator ? Text(object, call) : QByteArray();
}

}  // namespace

extern constexpr LanguageCommands kDplCommands = {
    .text = Text,
    .clock = DplClockCommands,
    .trueType = TrueType,
    .barcode = Barcode,
    .rectangle = Rectangle<PrinterFamily::Dpl>,
    .line = Line<PrinterFamily::Dpl>,
    .picture = Picture<PrinterFamily::Dpl>,
};

extern constexpr LanguageCommands kAstroMedCommands = {
    .text = AstroMedText,
    .clock = DplClockCommands,
    .trueType = TrueType,
    .barcode = Barcode,
    .rectangle = Rectangle<PrinterFamily::AstroMed>,
    .line = Line<PrinterFamily::AstroMed>,
    .picture = Picture<PrinterFamily::AstroMed>,
};
