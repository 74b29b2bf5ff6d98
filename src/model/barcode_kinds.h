#pragma once
// The barcode kinds, the Code 128 start subsets and the check digits the
// barcode object adds to the values of the retail kinds.
#include <QString>
#include <cstdint>

enum TBarcodes : uint8_t {
    bc3of9 = 0,
    bc2of5 = 1,
    bc128 = 2,
    bcEAN13 = 3,
    bcEAN8 = 4,
    bcUPCA = 5,
    bcEAN2 = 6,
    bcPDF417 = 7,
    bcEAN128 = 8,
    bc93 = 9,
    bc2of5Sum = 10,
    bcEAN13Var = 11,
    bc3Vudovev = 12,
    bcEAN128Dadure = 13,
    bcCodabar = 14,
    bcITF14 = 15,
    bc2of5Rarez = 16,
    bcDatamatrix = 17,
};
constexpr int kBarcodeKindCount = 18;

enum TSubset128 : uint8_t { ssA = 0, ssB = 1, ssC = 2 };

// Kinds drawn and printed as Code 128 with the program's own escapes.
constexpr bool IsCode128Kind(int kind) { return kind == bc128 || kind == bcEAN128Dadure; }
// Kinds whose narrow and wide elements have separate widths.
constexpr bool IsTwoWidthKind(int kind)
{
    return kind == bc3of9 || kind == bc2of5 || kind == bc2of5Sum || kind == bc2of5Rarez;
}
// The retail kinds: EAN-13, EAN-8, UPC-A, EAN-2 and EAN-13 variable.
constexpr bool IsEanUpcKind(int kind) { return (kind >= bcEAN13 && kind <= bcEAN2) || kind == bcEAN13Var; }

// Number of data characters before the check digit the object keeps for
// a kind (EAN-13: 12), or -1 for kinds whose value carries no check digit.
int DataDigitsBeforeCheck(int kind);

// EAN/UPC modulo 10 (weights 3 and 1 from the right). Empty for an empty
// text or one with anything but digits.
QString EanCheckDigit(const QString& digits);
// Modulo 11 of the 15-digit installation code (weights 4,3,2,7,6,5,... from
// the left): "0" for remainders 0 and 1, else 11 - r. Empty when the text
// holds anything but digits.
QString Mod11CheckDigit(const QString& digits);
// Price check digit of a variable-measure EAN-13: computed over characters
// 8 to 12 of `work` (normally "0000000" + five price digits). Empty when
// those characters are missing or not all digits.
QString PriceCheckDigit(const QString& work);

// `value` with the check digit of its kind in place of anything after the
// data characters (the rule of SetText); other kinds return it unchanged.
QString WithCheckDigit(int kind, const QString& value);
