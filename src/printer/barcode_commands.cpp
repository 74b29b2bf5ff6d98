#include "printer/barcode_commands.h"

#include "core/code_page.h"
#include "core/ini_file.h"
#include "core/rounding.h"
#include "core/strformat.h"
#include "model/barcode.h"

#include <algorithm>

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

QString Gs1ReadableText(const QString& value)
{
    QString text = value;
    text.replace(QLatin1String("&G"), QString());
    text.replace(u'[', u'(');
    text.replace(u']', u')');
    return text;
}

QByteArray Printable(const QString& text)
{
    return ToCp1250(text);
}

}  // namespace barcode_cmd
