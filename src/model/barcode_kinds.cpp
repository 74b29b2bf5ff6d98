#include "model/barcode_kinds.h"

#include "core/digits.h"
#include "model/check_letters.h"

#include <array>

namespace {

// Weights of the 15 digits of the installation code, from the left.
constexpr std::array<int, 15> kMod11Weights = {4, 3, 2, 7, 6, 5, 4, 3, 2, 7, 6, 5, 4, 3, 2};

// The published weighting tables of the variable-measure price check.
constexpr std::array<int, 10> kTwoMinus = {0, 2, 4, 6, 8, 9, 1, 3, 5, 7};
constexpr std::array<int, 10> kFivePlus = {0, 5, 1, 6, 2, 7, 3, 8, 4, 9};
constexpr std::array<int, 10> kFiveMinus = {0, 5, 9, 4, 8, 3, 7, 2, 6, 1};

}  // namespace

int DataDigitsBeforeCheck(int kind)
{
    switch (kind) {
    case bcEAN13:
    case bcEAN13Var: return 12;
    case bcEAN8: return 7;
    case bcUPCA: return 11;
    case bc3Vudovev: return 15;
    default: return -1;
    }
}

QString EanCheckDigit(const QString& digits)
{
    // An empty value stays empty: a new barcode has no digits yet.
    if (digits.isEmpty())
        return QString();
    return CheckDigit(digits);
}

QString Mod11CheckDigit(const QString& digits)
{
    if (digits.isEmpty() || !AllDigits(digits))
        return QString();
    int sum = 0;
    for (qsizetype i = 0; i < digits.size() && i < qsizetype(kMod11Weights.size()); ++i)
        sum += (digits.at(i).unicode() - u'0') * kMod11Weights[size_t(i)];
    const int r = sum % 11;
    return r <= 1 ? QStringLiteral("0") : QString::number(11 - r);
}

QString PriceCheckDigit(const QString& work)
{
    if (work.size() < 12)
        return QString();
    const QString field = work.mid(7, 5);
    if (!AllDigits(field))
        return QString();
    auto d = [&](int i) { return field.at(i).unicode() - u'0'; };
    const int sum = kFivePlus[d(0)] + kTwoMinus[d(1)] + kFiveMinus[d(2)] + kFivePlus[d(3)] + kTwoMinus[d(4)];
    const int c = (10 - sum % 10) % 10;
    for (int digit = 0; digit < 10; ++digit)
        if (kFiveMinus[digit] == c)
            return QString::number(digit);
    return QString();
}

QString WithCheckDigit(int kind, const QString& value)
{
    const int n = DataDigitsBeforeCheck(kind);
    if (n < 0)
        return value;
    const QString data = value.left(n);
    return data + (kind == bc3Vudovev ? Mod11CheckDigit(data) : EanCheckDigit(data));
}
