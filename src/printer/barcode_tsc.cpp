// Barcode commands of the TSC printers.
#include "printer/barcode_commands.h"

#include "core/strformat.h"
#include "model/barcode.h"

using namespace barcode_cmd;

namespace {

// The BARCODE type of a kind; null where TSC has none here.
const char* TscType(int kind)
{
    switch (kind) {
    case bc3of9: return "39";
    case bc2of5: return "25";
    case bc128: return "128";
    case bcEAN13: return "EAN13";
    case bcEAN8: return "EAN8";
    case bcUPCA: return "UPCA";
    case bc93: return "93";
    default: return nullptr;
    }
}

// Height the interpretation line takes from the bars, tenths of a mm.
double TscAllowance(int kind)
{
    switch (kind) {
    case bcEAN13:
    case bcEAN8:
    case bcUPCA: return 7;
    default: return 21;
    }
}

}  // namespace

QByteArray TscBarcodeCommand(TBarCode& code, const ObjectCall& call)
{
    ApplyCode39Ratio(code);
    const int kind = code.Kind;
    const int index = code.IndexInLabel();
    const QString value = PrintedValue(code, call, true);
    const bool counts = PrinterCounts(code, call);
    const int degrees = 90 * QuarterTurns(code, call.direction);
    const QByteArray position =
        code.TscPosition(call.labelWidth, call.labelHeight, call.yShift, call.xShift, call.direction);

    QByteArray out;
    if (counts) {
        out += Sprintf("SET COUNTER @%d %lld\r\n", index, static_cast<long long>(call.increment));
        out += Sprintf("@%d=\"", index) + Printable(value) + "\"\r\n";
    }
    if (kind == bcPDF417) {
        out += "PDF417 " + position + Sprintf(",300,600,%d,E1,W1,H4,", degrees);
    } else {
        out += "BARCODE " + position + ",";
        if (const char* type = TscType(kind)) {
            const int height = BarHeightDots(code, code.HumanReadable ? TenthMmInDots(code, TscAllowance(kind)) : 0);
            const bool twoWidths = kind == bc3of9 || kind == bc2of5 || kind == bc93;
            out += Sprintf("\"%s\",%d,%d,%d,%d,%d,", type, height, code.HumanReadable ? 1 : 0, degrees, code.ThinBar,
                           twoWidths ? code.ThickBar : code.ThinBar);
        }
    }
    if (counts)
        out += Sprintf("@%d", index);
    else
        out += "\"" + Printable(value) + "\"";
    return out + "\r\n";
}
