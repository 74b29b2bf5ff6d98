#pragma once
// The module pattern of a barcode symbol, from zint for every kind except
// the Code 128 kinds and GS1-128, which are built from the program's own
// codewords so that its escapes mean what they mean on the label printers.
#include "model/barcode_kinds.h"

#include <QString>
#include <cstdint>
#include <vector>

struct SymbolRequest {
    int kind = bcEAN13;
    QString value;  // the display value (EAN-13: the 12 data digits)
    TSubset128 subset = ssB;
    int pdfRows = 0, pdfColumns = 0, pdfSecurityLevel = 0;
    bool pdfTruncated = false;
};

struct SymbolModules {
    int rows = 0;
    int columns = 0;
    std::vector<uint8_t> dark;  // rows × columns, row by row
    QString readable;           // the interpretation text (digits with check digit for EAN/UPC)
    bool empty() const { return rows == 0 || columns == 0; }
    bool at(int row, int column) const { return dark[size_t(row) * size_t(columns) + size_t(column)] != 0; }
};

// An empty result when the value cannot be encoded in the kind (letters in
// an EAN, say): nothing is drawn for it.
SymbolModules EncodeSymbol(const SymbolRequest& request);
// Modules of a Code 128 codeword sequence (start ... stop).
SymbolModules Code128Modules(const std::vector<int>& codewords);
