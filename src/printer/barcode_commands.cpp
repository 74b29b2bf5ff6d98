#include "printer/barcode_commands.h"

#include "core/code_page.h"
#include "core/ini_file.h"
#include "core/rounding.h"
#include "core/strformat.h"
#include "model/barcode.h"

#include <algorithm>
#include <string>

namespace barcode_cmd {

bool PrinterCounts(const TBarCode& code, const ObjectCall& call)
{
    return code.IsNumerator && call.increment != 0;
}

QString PrintedValue(const TBarCode& code, const ObjectCall& call, bool storedValue)
{
    if (code.IsNumerator)
        return call.text;
    if (storedValue || code.Kind == bcEAN128)
        return code.StoredText();
    return code.GetText();
}

QString DataCharacters(const QString& value, int kind)
{
    switch (kind) {
    case bcEAN13:
    case bcEAN13Var: return value.left(12);
    case bcITF14: return value.left(13);
    default: return value;
    }
}

QString SubsetLetter(const TBarCode& code)
{
    return code.Subset128 == ssA ? QStringLiteral("A") : code.Subset128 == ssC ? QStringLiteral("C") : QStringLiteral("B");
}

int SymbolHeightTenthMm(const TBarCode& code)
{
    return (code.Orientation == 2 || code.Orientation == 4) ? code.WidthMM : code.HeightMM;
}

int SymbolHeightDots(const TBarCode& code)
{
    return TenthMmToDots(SymbolHeightTenthMm(code), code.LabelDpi());
}

int BarHeightDots(const TBarCode& code, int allowanceDots)
{
    return std::max(0, SymbolHeightDots(code) - allowanceDots);
}

int TenthMmInDots(const TBarCode& code, double tenths)
{
    return RoundHalfEven(tenths / code.DotSizeTenthMm());
}

int QuarterTurns(const TBarCode& code, int direction)
{
    const int t = (direction == 1 || direction == 3) ? 1 : 0;
    return (code.Orientation + t - 1 + 4) % 4;
}

void ApplyCode39Ratio(TBarCode& code)
{
    if (code.Kind != bc3of9)
        return;
    const TIniFile ini = TIniFile::Program();
    const int thin = ini.ReadInteger(QStringLiteral("KodyKreskowe"), QStringLiteral("Cienka39"), 0);
    const int thick = ini.ReadInteger(QStringLiteral("KodyKreskowe"), QStringLiteral("Gruba39"), 0);
    if (thin != 0 && thick != 0)
        code.ThickBar = int32_t(RoundDiv(int64_t(code.ThinBar) * thick, thin));
}

int Itf14Allowance(int thinBar, bool compact)
{
    switch (thinBar) {
    case 1: return 10;
    case 2: return compact ? 20 : 50;
    case 3: return compact ? 37 : 56;
    case 4: return 60;
    case 6:
    case 8: return 108;
    default: return 0;
    }
}

QString Pdf417Parameters(const TBarCode& code)
{
    return QString::fromLatin1(Sprintf("%s%d00%.2d%.2d", code.Pdf417Truncated ? "T" : "F", code.Pdf417SecurityLevel,
                                       code.Pdf417Rows, code.Pdf417Columns));
}

QByteArray Printable(const QString& text)
{
    return ToCp1250(text);
}

namespace {

// Kinds with a command of their own, by family, as letters by kind 0-17
// ("N" native, "G" graphic). DPL and Astro-Med have an identifier for every
// kind, and so does ZPL; Code 128 values with FNC1 are further limited
// below.
struct NativeKinds {
    PrinterFamily family;
    const char* kinds;
};
constexpr NativeKinds kNativeKinds[] = {
    //                            0         1
    //                            012345678901234567
    {PrinterFamily::Dpl,         "NNNNNNNNNNNNNNNNNN"},
    {PrinterFamily::AstroMed,    "NNNNNNNNNNNNNNNNNN"},
    {PrinterFamily::Zpl,         "NNNNNNNNNNNNNNNNNN"},
    {PrinterFamily::Sato,        "NNNNNGGGGGNNNNGNNG"},
    {PrinterFamily::Tsc,         "NNNNNNGNGNNNNNGNNG"},
    {PrinterFamily::Epl,         "NNNNNNGGGNNNNNGNNG"},
};
static_assert(std::char_traits<char>::length(kNativeKinds[0].kinds) == kBarcodeKindCount);

// The languages whose Code 128 command has FNC1 here (DPL "&G", ZPL ">8").
bool CarriesFnc1(PrinterFamily family)
{
    return family == PrinterFamily::Dpl || family == PrinterFamily::AstroMed || family == PrinterFamily::Zpl;
}

}  // namespace

bool PrintsNatively(PrinterFamily family, const TBarCode& code)
{
    const int kind = code.Kind;
    if (kind < 0 || kind >= kBarcodeKindCount)
        return false;
    for (const NativeKinds& n : kNativeKinds) {
        if (n.family != family)
            continue;
        if (n.kinds[kind] != 'N')
            return false;
        if (IsCode128Kind(kind) && !CarriesFnc1(family))
            return !HasFnc1(Code128PiecesOf(code, code.StoredText()));
        return true;
    }
    return false;
}

bool PrinterCanCount(PrinterFamily family, const TBarCode& code)
{
    if (!PrintsNatively(family, code))
        return false;
    // A counter prints its display value (the EAN/UPC data digits without
    // their check digit, which the printer adds). What still ends in a
    // digit of the program's: the 15-digit code's modulo 11 everywhere, and
    // the 2 of 5 check digit where the program adds it.
    const bool printerAddsCheck =
        family == PrinterFamily::Dpl || family == PrinterFamily::AstroMed || family == PrinterFamily::Epl;
    switch (code.Kind) {
    case bc3Vudovev: return false;
    case bcITF14: return printerAddsCheck;
    case bc2of5Sum: return printerAddsCheck || family == PrinterFamily::Zpl;
    default: return true;
    }
}

int WideBar(const TBarCode& code)
{
    if ((code.Kind == bc3Vudovev || code.Kind == bcITF14) && code.ThickBar < 2 * code.ThinBar)
        return 3 * code.ThinBar;
    return code.ThickBar;
}

std::vector<Code128Piece> Code128PiecesOf(const TBarCode& code, const QString& value)
{
    if (code.Kind == bcEAN128)
        return Code128Pieces(Gs1EscapedValue(value), ssC);
    return Code128Pieces(value, code.Subset128);
}

bool HasFnc1(const std::vector<Code128Piece>& pieces)
{
    return std::any_of(pieces.begin(), pieces.end(), [](const Code128Piece& p) { return p.kind == Code128Piece::Fnc1; });
}

bool HasSwitch(const std::vector<Code128Piece>& pieces)
{
    return std::any_of(pieces.begin(), pieces.end(),
                       [](const Code128Piece& p) { return p.kind == Code128Piece::Switch; });
}

QString PlainCode128(const std::vector<Code128Piece>& pieces)
{
    QString out;
    for (const Code128Piece& p : pieces)
        if (p.kind == Code128Piece::Character || p.kind == Code128Piece::DigitPair)
            out += p.text;
    return out;
}

QString CodabarWithGuards(const QString& value)
{
    auto guard = [](QChar c) {
        const QChar u = c.toUpper();
        return u == u'A' || u == u'B' || u == u'C' || u == u'D';
    };
    if (value.size() >= 2 && guard(value.front()) && guard(value.back()))
        return value;
    return QStringLiteral("A") + value + QStringLiteral("A");
}

QString InterleavedDigits(int kind, const QString& value)
{
    switch (kind) {
    case bc2of5Sum: return value + EanCheckDigit(value);
    case bcITF14: return value.left(13) + EanCheckDigit(value.left(13));
    default: return value;
    }
}

}  // namespace barcode_cmd
