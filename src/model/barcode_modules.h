#pragma once
// How wide a barcode is in modules (narrow elements), and the Code 128
// codewords of a value written with the program's escapes: "&G" FNC1,
// "&D" to subset C, "&E"/"&F" from C back to B/A.
#include "model/barcode_kinds.h"

#include <QString>
#include <vector>

// Module count used to size a barcode object; 0 for an empty text.
int ModuleCount(int kind, const QString& text, int pdfColumns);

struct Code128Encoding {
    std::vector<int> codewords;  // start, data, check, stop
    QString readable;            // the value without escapes
};
Code128Encoding EncodeCode128(const QString& text, TSubset128 subset);
// Sizing count of a Code 128 value: 11 × (data symbol characters + 1) + 24.
int Code128ModuleCount(const QString& text, TSubset128 subset);
// Bar/space widths of one Code 128 symbol character (value 0-106), six
// digits (seven for the stop).
const char* Code128Pattern(int value);
