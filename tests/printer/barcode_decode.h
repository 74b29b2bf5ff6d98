#pragma once
// Reading barcode symbols from pictures with zxing-cpp, as a scanner would.
#include "model/barcode_kinds.h"

#include <QImage>
#include <string>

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
