#pragma once
// Reading barcode symbols from pictures with zxing-cpp, as a scanner would.
#include "model/barcode_kinds.h"

#include "model/barcode_symbol.h"

#include <QImage>
#include <QRect>
#include <string>
#include <vector>

// The widths of the bars and spaces along one row of the picture, from the
// first bar to the last.
inline std::vector<int> Runs(const QImage& image, int y)
{
    std::vector<int> runs;
    int x = 0;
    while (x < image.width() && qGray(image.pixel(x, y)) > 128)
        ++x;
    int last = image.width() - 1;
    while (last > x && qGray(image.pixel(last, y)) > 128)
        --last;
    while (x <= last) {
        const bool dark = qGray(image.pixel(x, y)) < 128;
        int n = 0;
        while (x <= last && (qGray(image.pixel(x, y)) < 128) == dark) {
            ++x;
            ++n;
        }
        runs.push_back(n);
    }
    return runs;
}

// A PCX picture back as a 1-bit image: bit 1 is white.
inline QImage ReadPcx(const QByteArray& pcx)
{
    auto word = [&](int at) { return int(uchar(pcx[at])) | (int(uchar(pcx[at + 1])) << 8); };
    if (pcx.size() < 128)
        return {};
    const int width = word(8) + 1, height = word(10) + 1, bytesPerLine = word(66);
    QImage image(width, height, QImage::Format_RGB32);
    int at = 128;
    for (int y = 0; y < height; ++y) {
        QByteArray row;
        while (row.size() < bytesPerLine && at < pcx.size()) {
            const uchar b = uchar(pcx[at++]);
            if (b >= 0xC0 && at < pcx.size())
                row.append(QByteArray(b - 0xC0, pcx[at++]));
            else
                row.append(char(b));
        }
        for (int x = 0; x < width; ++x) {
            const bool white = x / 8 < row.size() && ((uchar(row[x / 8]) >> (7 - x % 8)) & 1);
            image.setPixel(x, y, white ? 0xFFFFFFFF : 0xFF000000);
        }
    }
    return image;
}

// What a scanner aimed at the symbol sees: the inked part of the graphic
// with a quiet zone around it (the graphic has none of its own).
inline QImage Aimed(const QImage& image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    constexpr int kQuiet = 20;
    QImage out(ink.width() + 2 * kQuiet, ink.height() + 2 * kQuiet, QImage::Format_RGB32);
    out.fill(Qt::white);
    for (int y = 0; y < ink.height(); ++y)
        for (int x = 0; x < ink.width(); ++x)
            out.setPixel(x + kQuiet, y + kQuiet, image.pixel(ink.x() + x, ink.y() + y));
    return out;
}

// The widths of the bars and spaces of row `row` of a symbol's modules, each
// module `dots` wide, from the first bar to the last.
inline std::vector<int> ModuleRuns(const SymbolModules& m, int row, int dots)
{
    std::vector<int> runs;
    int first = 0, last = m.columns;
    while (first < last && !m.at(row, first))
        ++first;
    while (last > first && !m.at(row, last - 1))
        --last;
    for (int c = first; c < last;) {
        int n = 0;
        const bool dark = m.at(row, c);
        while (c < last && m.at(row, c) == dark) {
            ++c;
            ++n;
        }
        runs.push_back(dots * n);
    }
    return runs;
}

#if __has_include(<ZXing/ReadBarcode.h>)
#define TAGORA_HAVE_ZXING 1
#define ZX_USE_UTF8 1  // text() as UTF-8
#include <ZXing/ReadBarcode.h>

inline ZXing::BarcodeFormat FormatOf(int kind)
{
    using F = ZXing::BarcodeFormat;
    switch (kind) {
    case bcEAN13:
    case bcEAN13Var: return F::EAN13;
    case bcEAN8: return F::EAN8;
    case bcUPCA: return F::UPCA;
    case bc3of9: return F::Code39;
    case bc93: return F::Code93;
    case bc128:
    case bcEAN128Dadure:
    case bcEAN128: return F::Code128;
    case bcCodabar: return F::Codabar;
    case bcPDF417: return F::PDF417;
    case bcDatamatrix: return F::DataMatrix;
    default: return F::ITF;
    }
}

// The text a scanner reads from the picture ("<not read>" when none).
inline std::string Decode(const QImage& source, int kind)
{
    const QImage image = source.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(FormatOf(kind));
    hints.setTryHarder(true);
    hints.setReturnCodabarStartEnd(true);
    const ZXing::ImageView view(image.constBits(), image.width(), image.height(), ZXing::ImageFormat::Lum,
                                int(image.bytesPerLine()));
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    return r.isValid() ? r.text() : std::string("<not read>");
}
#endif
