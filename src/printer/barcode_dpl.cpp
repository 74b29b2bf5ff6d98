// Barcode records of the DPL and Astro-Med printers.
// A printer command is built from several pieces for every label of a
// print: joined in one step, it takes one allocation instead of one per piece.
#define QT_USE_QSTRINGBUILDER
#include "printer/barcode_commands.h"

#include "core/rounding.h"
#include "core/strformat.h"
#include "model/barcode.h"
#include "printer/thermal_printer.h"
#include "printing/print_state.h"

#include <algorithm>
#include <array>

using namespace barcode_cmd;

namespace {

constexpr int32_t kMaxFieldWidth = 4096;

struct DplIdentifier {
    const char* withLine;
    const char* withoutLine;
};

// By kind. GS1-128 always prints without the line (its own text record
// follows); ITF-14 has one identifier for both.
constexpr std::array<DplIdentifier, kBarcodeKindCount> kIdentifiers = {{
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
    return Sprintf("%d%s11%s%s", rotation, "9", large ? "003" : "002", position.constData()) + Printable(text) + "\r\n";
}

}  // namespace

QByteArray DplBarcodeCommand(TBarCode& code, const ObjectCall& call)
{
    ApplyCode39Ratio(code);
    code.ThickBar = std::min(code.ThickBar, 24);
    const int kind = code.Kind;

    QString data = DataCharacters(PrintedValue(code, call, false), kind);
    if (IsCode128Kind(kind))
        data.prepend(SubsetLetter(code));
    else if (kind == bcPDF417)
        data.prepend(Pdf417Parameters(code));

    const PrintState& state = GlobalPrintState();
    if (state.FastDatabasePrinting && !code.Field.isEmpty()) {
        // Padded to the field's length so later records fit the stored format
        // (a length read from a damaged file must not become a huge field).
        data = data.rightJustified(std::clamp(code.TextLength, 0, kMaxFieldWidth), u' ');
        if (!state.FirstFastRecord)
            return TThermalPrinter::Stx() + Sprintf("U%.2d", code.IndexInLabel() + 1) + Printable(data) + "\r\n";
    }

    const int rotation = code.DplRotation(call.direction);
    const QByteArray position =
        code.DplPosition(call.labelWidth, call.labelHeight, call.yShift, call.xShift, call.direction);
    const DplIdentifier& id = kIdentifiers[size_t(kind)];
    const char* identifier = code.HumanReadable ? id.withLine : id.withoutLine;
    char first = WidthCharacter(code.ThickBar);
    char second = WidthCharacter(code.ThinBar);
    int height = 0;
    const int allowance = InterpretationAllowance(code);
    if (kind == bcPDF417 || kind == bcDatamatrix) {
        std::swap(first, second);  // narrow first for the two-dimensional kinds
    } else {
        height = std::max(0, TenthMmToInch100(SymbolHeightTenthMm(code) - allowance));
    }
    QByteArray out = Sprintf("%d%s%c%c%.3d", rotation, identifier, first, second, height) + position +
                     Printable(data) + "\r\n";
    if (kind == bcEAN128 && code.HumanReadable)
        out += Gs1TextRecord(code, call, rotation, allowance);
    if (PrinterCounts(code, call)) {
        const QString pad = code.FillingZero.isEmpty() ? QStringLiteral(" ") : code.FillingZero;
        out += Sign(call.increment) + Printable(pad) + QByteArray::number(qAbs(call.increment)) + "\r\n";
    }
    return out;
}
