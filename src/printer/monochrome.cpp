#include "printer/monochrome.h"

#include <QColor>

namespace {
const QList<QRgb> kBlackWhite{qRgb(0, 0, 0), qRgb(255, 255, 255)};

// Luminance of an opaque or translucent pixel laid on white paper.
int PaperLuminance(QRgb c)
{
    const int a = qAlpha(c);
    const int r = (qRed(c) * a + 255 * (255 - a)) / 255;
    const int g = (qGreen(c) * a + 255 * (255 - a)) / 255;
    const int b = (qBlue(c) * a + 255 * (255 - a)) / 255;
    return (r * 11 + g * 16 + b * 5) / 32;
}

// Bits past the right edge carry no pixel; keep them 0 so that images
// with equal pixels compare equal.
void ClearPadding(QImage& mono)
{
    const int w = mono.width();
    if (w % 8 == 0)
        return;
    const uchar mask = uchar(0xFF00 >> (w % 8));
    for (int y = 0; y < mono.height(); ++y)
        mono.scanLine(y)[w / 8] &= mask;
}
}  // namespace

QImage ToMonochrome(const QImage& image)
{
    if (image.isNull())
        return image;
    const int w = image.width();
    const int h = image.height();
    QImage out(w, h, QImage::Format_Mono);
    out.setColorTable(kBlackWhite);
    out.setDotsPerMeterX(image.dotsPerMeterX());
    out.setDotsPerMeterY(image.dotsPerMeterY());

    if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB) {
        const QImage src = image.convertToFormat(QImage::Format_Mono);
        const bool zeroIsWhite = src.colorCount() > 0 && qGray(src.color(0)) >= 128;
        const bool oneIsWhite = src.colorCount() > 1 && qGray(src.color(1)) >= 128;
        const int bytes = (w + 7) / 8;
        for (int y = 0; y < h; ++y) {
            const uchar* s = src.constScanLine(y);
            uchar* d = out.scanLine(y);
            for (int i = 0; i < bytes; ++i) {
                // Each bit selects a palette entry; map it to white (1) or black (0).
                const uchar v = s[i];
                d[i] = uchar((oneIsWhite ? v : 0) | (zeroIsWhite ? uchar(~v) : 0));
            }
        }
        ClearPadding(out);
        return out;
    }

    const bool gray = image.format() == QImage::Format_Grayscale8;
    const QImage src = gray ? image : image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        uchar* d = out.scanLine(y);
        std::fill(d, d + out.bytesPerLine(), uchar(0));
        if (gray) {
            const uchar* s = src.constScanLine(y);
            for (int x = 0; x < w; ++x)
                if (s[x] >= 128)
                    d[x >> 3] |= uchar(0x80 >> (x & 7));
        } else {
            const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
            for (int x = 0; x < w; ++x)
                if (PaperLuminance(s[x]) >= 128)
                    d[x >> 3] |= uchar(0x80 >> (x & 7));
        }
    }
    return out;
}

QImage InvertedMonochrome(const QImage& mono)
{
    QImage out = ToMonochrome(mono);
    const int bytes = (out.width() + 7) / 8;
    for (int y = 0; y < out.height(); ++y) {
        uchar* d = out.scanLine(y);
        for (int i = 0; i < bytes; ++i)
            d[i] = uchar(~d[i]);
    }
    ClearPadding(out);
    return out;
}
