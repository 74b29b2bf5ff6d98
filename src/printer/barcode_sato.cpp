// Barcode commands of the Sato printers.
#include "printer/barcode_commands.h"

#include "core/strformat.h"
#include "model/label.h"
#include "model/barcode.h"

using namespace barcode_cmd;

namespace {

// Symbology of a kind with the interpretation line and without; kinds
// without an entry have no Sato command.
struct SatoSymbology {
    const char* withLine;
    const char* withoutLine;
};

const SatoSymbology* SymbologyOf(int kind)
{
    static constexpr SatoSymbology kTable[] = {
        {"\033B1%.2d%.3d", "\033B1%.2d%.3d"},
        {"\033B2%.2d%.3d", "\033B2%.2d%.3d"},
        {"\033BG%.2d%.3d", "\033BG%.2d%.3d"},
        {"\033BD3%.2d%.3d", "\033B3%.2d%.3d"},
        {"\033BD4%.2d%.3d", "\033B4%.2d%.3d"},
    };
    return (kind >= 0 && kind < int(std::size(kTable))) ? &kTable[kind] : nullptr;
}

}  // namespace

QByteArray SatoBarcodeCommand(TBarCode& code, const ObjectCall& call)
{
    ApplyCode39Ratio(code);
    const int kind = code.Kind;
    QString data = PrintedValue(code, call, true);
    if (kind == bcEAN13 || kind == bcEAN13Var)
        data = data.left(12);
    else if (kind == bcEAN8)
        data = data.left(7);

    QByteArray out = code.SatoPosition(call.labelWidth, call.labelHeight, call.yShift, call.xShift, call.direction);
    if (PrinterCounts(code, call)) {
        const int copies = code.Label() ? code.Label()->NoOfCopies : 1;
        out += Sprintf("\033F%.4d%s%.4lld,%.2d", copies, Sign(call.increment), qAbs(static_cast<long long>(call.increment)),
                       int(data.size()));
    }
    if (const SatoSymbology* symbology = SymbologyOf(kind)) {
        const bool retail = kind == bcEAN13 || kind == bcEAN8;
        const int height = BarHeightDots(code, retail && code.HumanReadable ? TenthMmInDots(code, 25) : 0);
        out += Sprintf(code.HumanReadable ? symbology->withLine : symbology->withoutLine, code.ThinBar, height);
    }
    return out + Printable(data);
}
