// Barcode commands of the ZPL printers.
// A printer command is built from several pieces for every label of a
// print: joined in one step, it takes one allocation instead of one per piece.
#define QT_USE_QSTRINGBUILDER
#include "printer/barcode_commands.h"

#include "core/strformat.h"
#include "model/barcode.h"

using namespace barcode_cmd;

namespace {

struct ZplSymbology {
    int kind;
    const char* withLine;
    const char* withoutLine;
};

// Filled with the orientation letter and the height in dots.
constexpr ZplSymbology kSymbologies[] = {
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

const ZplSymbology* SymbologyOf(int kind)
{
    for (const ZplSymbology& s : kSymbologies)
        if (s.kind == kind)
            return &s;
    return nullptr;
}

constexpr const char* kOrientationLetters[4] = {"N", "R", "I", "B"};

}  // namespace

QByteArray ZplBarcodeCommand(TBarCode& code, const ObjectCall& call)
{
    ApplyCode39Ratio(code);
    const int kind = code.Kind;
    QByteArray out = Sprintf("^BY%d", code.ThinBar) + "^FO" +
                     code.ZplPosition(call.labelWidth, call.labelHeight, call.yShift, call.xShift, call.direction) +
                     "\r\n";
    if (const ZplSymbology* symbology = SymbologyOf(kind)) {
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
        out += "^SN" + prefix + value + Sprintf(",%lld", static_cast<long long>(call.increment)) +
               (code.FillingZero.isEmpty() ? ",N^FS" : ",Y^FS");
    else
        out += "^FD" + prefix + value + "^FS";
    return out + "\r\n";
}
