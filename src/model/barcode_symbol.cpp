#include "model/barcode_symbol.h"

#include "core/digits.h"
#include "model/barcode_modules.h"

#include <zint.h>

#include <memory>

namespace {

struct ZintDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

struct ZintInput {
    int symbology = 0;
    int inputMode = UNICODE_MODE;
    int option1 = -1, option2 = 0, option3 = 0;
    QString data;
};

SymbolModules RunZint(const ZintInput& input)
{
    SymbolModules out;
    std::unique_ptr<zint_symbol, ZintDeleter> symbol(ZBarcode_Create());
    if (!symbol || input.data.isEmpty())
        return out;
    symbol->symbology = input.symbology;
    symbol->input_mode = input.inputMode;
    symbol->option_1 = input.option1;
    symbol->option_2 = input.option2;
    symbol->option_3 = input.option3;
    const QByteArray bytes = input.data.toUtf8();
    const int status =
        ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()));
    if (status >= ZINT_ERROR || symbol->rows <= 0 || symbol->width <= 0)
        return out;
    out.rows = symbol->rows;
    out.columns = symbol->width;
    out.dark.resize(size_t(out.rows) * size_t(out.columns));
    for (int r = 0; r < out.rows; ++r)
        for (int c = 0; c < out.columns; ++c)
            out.dark[size_t(r) * size_t(out.columns) + size_t(c)] = (symbol->encoded_data[r][c >> 3] >> (c & 7)) & 1;
    out.readable = QString::fromUtf8(reinterpret_cast<const char*>(symbol->text));
    return out;
}

// Interleaved 2 of 5 encodes digit pairs: an odd last digit is left out.
QString EvenDigits(const QString& digits)
{
    return digits.left(digits.size() - digits.size() % 2);
}

// Code 39 knows digits, capitals and "-. $/+%"; anything else counts as 0.
QString Code39Characters(const QString& value)
{
    static const QString kSet = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%");
    QString out = value.toUpper();
    for (QChar& c : out)
        if (!kSet.contains(c))
            c = u'0';
    return out;
}

bool IsCodabarGuard(QChar c)
{
    const QChar u = c.toUpper();
    return u == u'A' || u == u'B' || u == u'C' || u == u'D';
}

SymbolModules EncodeCode128Value(const QString& value, TSubset128 subset)
{
    const Code128Encoding encoding = EncodeCode128(value, subset);
    SymbolModules out = Code128Modules(encoding.codewords);
    out.readable = encoding.readable;
    return out;
}

// FNC1 and the element strings, in subset C: the symbol the printers get.
// The interpretation line keeps the identifiers in parentheses.
SymbolModules EncodeGs1(const QString& value)
{
    SymbolModules out = EncodeCode128Value(Gs1EscapedValue(value), ssC);
    out.readable = Gs1ReadableText(value);
    return out;
}

}  // namespace

SymbolModules Code128Modules(const std::vector<int>& codewords)
{
    SymbolModules out;
    std::vector<uint8_t> row;
    for (int value : codewords) {
        bool bar = true;
        for (const char* w = Code128Pattern(value); *w; ++w, bar = !bar)
            row.insert(row.end(), size_t(*w - '0'), bar ? 1 : 0);
    }
    out.rows = row.empty() ? 0 : 1;
    out.columns = int(row.size());
    out.dark = std::move(row);
    return out;
}

SymbolModules EncodeSymbol(const SymbolRequest& r)
{
    ZintInput in;
    in.data = r.value;
    switch (r.kind) {
    case bc3of9:
        in.symbology = BARCODE_CODE39;
        in.data = Code39Characters(r.value);
        break;
    case bc2of5:
    case bc2of5Rarez:
    case bc3Vudovev:
        if (!AllDigits(r.value))
            return {};
        in.symbology = BARCODE_C25INTER;
        in.data = EvenDigits(r.value);
        break;
    case bc2of5Sum:
        if (!AllDigits(r.value))
            return {};
        in.symbology = BARCODE_C25INTER;
        in.data = EvenDigits(r.value + EanCheckDigit(r.value));
        break;
    case bc128:
    case bcEAN128Dadure: return EncodeCode128Value(r.value, r.subset);
    case bcEAN13:
    case bcEAN13Var: {
        const QString digits = r.value.isEmpty() ? QStringLiteral("000000000000") : r.value.left(12);
        if (digits.size() != 12 || !AllDigits(digits))
            return {};
        in.symbology = BARCODE_EANX;
        in.data = digits;
        break;
    }
    case bcEAN8:
        if (r.value.size() < 7 || !AllDigits(r.value.left(7)))
            return {};
        in.symbology = BARCODE_EANX;
        in.data = r.value.left(7);
        break;
    case bcUPCA:
        if (r.value.size() < 11 || !AllDigits(r.value.left(11)))
            return {};
        in.symbology = BARCODE_UPCA;
        in.data = r.value.left(11);
        break;
    case bcEAN2:
        if (r.value.size() < 2 || !AllDigits(r.value.left(2)))
            return {};
        in.symbology = BARCODE_EANX;
        in.data = r.value.left(2);
        break;
    case bcPDF417:
        in.symbology = r.pdfTruncated ? BARCODE_PDF417COMP : BARCODE_PDF417;
        in.option1 = r.pdfSecurityLevel;
        in.option2 = r.pdfColumns;
        in.option3 = r.pdfRows;
        break;
    case bcEAN128: return EncodeGs1(r.value);
    case bc93: in.symbology = BARCODE_CODE93; break;
    case bcCodabar:
        in.symbology = BARCODE_CODABAR;
        // Codabar needs its start and stop characters; a bare value gets A...A.
        if (r.value.size() < 2 || !IsCodabarGuard(r.value.front()) || !IsCodabarGuard(r.value.back()))
            in.data = QStringLiteral("A") + r.value + QStringLiteral("A");
        break;
    case bcITF14:
        if (r.value.size() < 13 || !AllDigits(r.value.left(13)))
            return {};
        in.symbology = BARCODE_ITF14;
        in.data = r.value.left(13);
        break;
    case bcDatamatrix:
        in.symbology = BARCODE_DATAMATRIX;
        in.option3 = DM_SQUARE;
        break;
    default: return {};
    }
    SymbolModules out = RunZint(in);
    if (r.kind == bcCodabar || r.kind == bc3of9 || r.kind == bc93 || r.kind == bc2of5 || r.kind == bc2of5Rarez ||
        r.kind == bc2of5Sum || r.kind == bc3Vudovev)
        out.readable = r.value;  // the value as entered, without zint's additions
    return out;
}
