#pragma once
// How wide a barcode is in modules (narrow elements), and the Code 128
// codewords of a value written with the program's escapes: "&G" FNC1,
// "&D" to subset C, "&E"/"&F" from C back to B/A.
#include "model/barcode_kinds.h"

#include <QString>
#include <cstdint>
#include <vector>

// Module count used to size a barcode object; 0 for an empty text.
int ModuleCount(int kind, const QString& text, int pdfColumns);

// A Code 128 value read with the escapes: what the symbol holds, piece by
// piece, before it becomes codewords. Every printer language spells the
// same pieces in its own way, so all of them scan alike.
struct Code128Piece {
    enum Kind : uint8_t { Start, Character, DigitPair, Fnc1, Switch } kind;
    TSubset128 subset = ssB;  // Start and Switch: the subset entered
    QString text;             // Character: one character; DigitPair: two digits
};
std::vector<Code128Piece> Code128Pieces(const QString& text, TSubset128 subset);

// A GS1-128 value as a Code 128 value with FNC1 escapes ("&G" first and
// after every element string whose length is not fixed by its application
// identifier, unless it ends the value). Element strings may be written
// "(01)..." or "[01]..."; a value without them is taken as the element
// strings themselves.
QString Gs1EscapedValue(const QString& value);
// The interpretation text of a GS1-128 value: identifiers in parentheses,
// no escapes.
QString Gs1ReadableText(const QString& value);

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
