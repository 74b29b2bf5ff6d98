#include "ui/dialogs/barcode_dialog_rules.h"

#include "core/rounding.h"

#include <algorithm>
#include <numeric>

namespace {

std::vector<int> Range(int first, int last)
{
    std::vector<int> values(size_t(last - first + 1));
    std::iota(values.begin(), values.end(), first);
    return values;
}

std::vector<int> Steps(int first, int step, int count)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(first + i * step);
    return values;
}

bool AllDigits(const QString& value)
{
    return std::all_of(value.begin(), value.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

constexpr int kDriverPrinter = 28;  // the system printer prints the wider ITF-14 bars

// Kinds whose narrow and wide elements are 1 : 3.
constexpr bool ThreeToOne(int kind)
{
    return kind == bc3of9 || kind == bc2of5 || kind == bc2of5Sum || kind == bcCodabar || kind == bc2of5Rarez;
}

constexpr bool TwelveToFive(int kind)
{
    return kind == bc3Vudovev || kind == bcITF14;
}

int Scaled(int thinBar)
{
    return RoundHalfEven(2.4 * thinBar);
}

}  // namespace

std::optional<int> BarcodeValueLimit(int kind, int checkedLength)
{
    const auto fixed = [checkedLength](int n) { return checkedLength != 0 ? std::min(n, checkedLength) : n; };
    switch (kind) {
    case bcEAN13:
    case bcEAN13Var: return fixed(13);
    case bcEAN8: return fixed(8);
    case bcUPCA: return fixed(12);
    case bcEAN2: return fixed(2);
    case bcPDF417: return 0;
    case bc3Vudovev: return fixed(16);
    case bcCodabar: return std::nullopt;
    case bcITF14: return fixed(14);
    default: return checkedLength;
    }
}

std::vector<int> NarrowBarWidths(int kind, int printerType)
{
    switch (kind) {
    case bc3of9: return Range(1, printerType == 0 ? 6 : 8);
    case bc2of5:
    case bc2of5Sum:
    case bc3Vudovev:
    case bcCodabar:
    case bc2of5Rarez: return Range(1, 20);
    case bc128:
    case bcPDF417:
    case bcEAN128:
    case bcEAN128Dadure:
    case bcDatamatrix: return Range(1, 15);
    case bcITF14: return Steps(2, 2, printerType == kDriverPrinter ? 10 : 4);
    default: return {1, 2, 3, 4, 6, 8};
    }
}

std::vector<int> WideBarWidths(int kind, int printerType)
{
    switch (kind) {
    case bc3of9: return Range(2, printerType == 0 ? 18 : 24);
    case bc2of5:
    case bc2of5Sum:
    case bc3Vudovev:
    case bcCodabar:
    case bc2of5Rarez: return Range(2, 60);
    case bc128:
    case bcPDF417:
    case bcEAN128:
    case bcEAN128Dadure:
    case bcDatamatrix: return Range(1, 15);
    case bcITF14: return Steps(5, 5, printerType == kDriverPrinter ? 10 : 4);
    default: return {1, 2, 3, 4, 6, 8};
    }
}

int WideForNarrow(int kind, int thinBar)
{
    if (ThreeToOne(kind))
        return 3 * thinBar;
    if (TwelveToFive(kind))
        return Scaled(thinBar);
    return thinBar;
}

std::optional<int> WideWhenUnlisted(int kind, int thinBar)
{
    switch (kind) {
    case bc128:
    case bcEAN13:
    case bcEAN8:
    case bcUPCA:
    case bcEAN2:
    case bcEAN128:
    case bc93:
    case bcEAN13Var:
    case bcEAN128Dadure: return thinBar;
    case bcPDF417:
    case bcDatamatrix: return std::nullopt;
    case bcITF14: return Scaled(thinBar);
    default: return 3 * thinBar;
    }
}

std::optional<int> AdvancedWide(int kind, int thinBar)
{
    switch (kind) {
    case bc3of9:
    case bc2of5:
    case bc2of5Sum:
    case bc2of5Rarez: return 3 * thinBar;
    case bc128:
    case bcEAN13:
    case bcEAN8:
    case bcEAN128: return thinBar;
    case bc3Vudovev:
    case bcITF14: return Scaled(thinBar);
    case bcCodabar: return 2 * thinBar;
    default: return std::nullopt;
    }
}

QString BarcodeValueError(int kind, const QString& value)
{
    switch (kind) {
    case bc2of5:
        if (!AllDigits(value))
            return QStringLiteral("Kod 2 z 5 może zawierać tylko cyfry.");
        if (value.size() % 2 != 0)
            return QStringLiteral("Kod 2 z 5 musi zawierać parzystą liczbę cyfr.");
        break;
    case bc128:
        if (std::any_of(value.begin(), value.end(), [](QChar c) { return c.unicode() >= 128; }))
            return QStringLiteral("Kod 128 może zawierać znaki o kodach poniżej 128.");
        break;
    case bcEAN13:
        if (value.size() != 12 && value.size() != 13)
            return QStringLiteral("Kod EAN 13 musi zawierać 12 lub 13 cyfr.");
        [[fallthrough]];
    case bcEAN13Var:
        if (!AllDigits(value))
            return QStringLiteral("Kod EAN 13 może zawierać tylko cyfry.");
        break;
    case bcEAN8:
        if (value.size() != 7 && value.size() != 8)
            return QStringLiteral("Kod EAN 8 musi zawierać 7 or 8 cyfr.");
        if (!AllDigits(value))
            return QStringLiteral("Kod EAN 8 może zawierać tylko cyfry.");
        break;
    case bcUPCA:
        if (value.size() != 11 && value.size() != 12)
            return QStringLiteral("Kod UPCA musi zawierać 11 lub 12 cyfr.");
        if (!AllDigits(value))
            return QStringLiteral("Kod UPCA może zawierać tylko cyfry.");
        break;
    case bcITF14:
        if (!AllDigits(value))
            return QStringLiteral("Kod ITF14 może zawierać tylko cyfry.");
        if (value.size() != 13)
            return QStringLiteral("Kod ITF14 musi zawierać 13 cyfr.");
        break;
    default:
        break;
    }
    return QString();
}

int BarHeightFromDialog(int typed)
{
    if (typed < 10)
        return 100;
    return std::max(typed, 30);
}
