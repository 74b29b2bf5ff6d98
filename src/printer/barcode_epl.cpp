// Barcode commands of the EPL printers.
#include "printer/barcode_commands.h"

#include "core/strformat.h"
#include "model/barcode.h"

#include <algorithm>
#include <array>

using namespace barcode_cmd;

namespace {

// Symbology code by kind; PDF417 and Data Matrix have none here.
constexpr std::array<const char*, kBarcodeKindCount> kCodes = {
    "3", "2", "1", "E30", "E80", "UA0", "E32", "", "1", "9", "2D", "E30", "2", "1", "K", "2U", "2", "",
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

}  // namespace

QByteArray EplBarcodeCommand(TBarCode& code, const ObjectCall& call)
{
    ApplyCode39Ratio(code);
    code.ThickBar = std::min(code.ThickBar, 24);
    const int kind = code.Kind;
    const int index = code.IndexInLabel();
    QString value = DataCharacters(PrintedValue(code, call, false), kind);
    if (IsCode128Kind(kind))
        value.prepend(SubsetLetter(code));

    QByteArray out;
    QByteArray data;
    if (PrinterCounts(code, call)) {
        out += Sprintf("C%d,%d,N,%s%lld,\"\"\n", index, int(value.size()), Sign(call.increment),
                       qAbs(static_cast<long long>(call.increment)));
        data = Sprintf("C%d", index);
    } else {
        data = "\"" + Printable(value) + "\"";
    }
    const int height = BarHeightDots(code, InterpretationAllowance(code));
    out += "B" + code.EplPosition(call.labelWidth, call.labelHeight, call.yShift, call.xShift, call.direction) +
           Sprintf("%d,%s,%d,%d,%d,%s,", QuarterTurns(code, call.direction), kCodes[size_t(kind)], code.ThinBar,
                   code.ThickBar, height, code.HumanReadable ? "B" : "N") +
           data + "\r\n";
    return out;
}
