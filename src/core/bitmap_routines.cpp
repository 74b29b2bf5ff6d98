#include "core/bitmap_routines.h"

#include <algorithm>
#include <vector>

namespace {

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;

bool IsPureWhite(QRgb c)
{
    return qAlpha(c) == 0 || (c & 0xFFFFFF) == 0xFFFFFF;
}

bool RuleBit(QRgb c, PixelBit rule)
{
    const QRgb rgb = c & 0xFFFFFF;
    switch (rule) {
    case PixelBit::White: return rgb == 0xFFFFFF;
    case PixelBit::Black: return rgb == 0;
    case PixelBit::NotWhite: return rgb != 0xFFFFFF;
    }
    return false;
}

// Colour of a palette index; a missing entry reads as black.
QRgb PaletteColour(const QImage& img, int index)
{
    return index < img.colorCount() ? img.color(index) : kBlack;
}

QImage NewMono(int width, int height)
{
    QImage img(width, height, QImage::Format_Mono);
    img.setColorTable(MakeMonochromePalette());
    return img;
}

inline bool MonoBit(const uchar* line, int x)
{
    return (line[x >> 3] >> (7 - (x & 7))) & 1;
}

inline void SetMonoBit(uchar* line, int x)
{
    line[x >> 3] |= uchar(0x80 >> (x & 7));
}

// A Format_Mono image whose palette is black, white (bit 1 = white).
QImage NormalisedMono(const QImage& image)
{
    if (image.format() == QImage::Format_Mono && image.colorCount() == 2 && image.color(0) == kBlack
        && image.color(1) == kWhite)
        return image;
    return MakeMonochrome(image);
}

}  // namespace

QList<QRgb> MakeMonochromePalette()
{
    return {kBlack, kWhite};
}

QImage MakeMonochrome(const QImage& image)
{
    if (image.isNull())
        return QImage();
    const int w = image.width();
    const int h = image.height();
    QImage out = NewMono(w, h);
    out.fill(0);
    if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB) {
        const QImage src = image.convertToFormat(QImage::Format_Mono);
        const bool white0 = IsPureWhite(PaletteColour(src, 0));
        const bool white1 = IsPureWhite(PaletteColour(src, 1));
        const int bpl = (w + 7) / 8;
        for (int y = 0; y < h; ++y) {
            const uchar* s = src.constScanLine(y);
            uchar* d = out.scanLine(y);
            for (int i = 0; i < bpl; ++i) {
                const uchar b = s[i];
                d[i] = uchar((white1 ? b : 0) | (white0 ? ~b : 0));
            }
        }
        return out;
    }
    const QImage src = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        uchar* d = out.scanLine(y);
        for (int x = 0; x < w; ++x)
            if (IsPureWhite(s[x]))
                SetMonoBit(d, x);
    }
    return out;
}

QImage StretchBitmap(const QImage& image, int width, int height)
{
    if (image.isNull() || width <= 0 || height <= 0)
        return QImage();
    const QImage src = NormalisedMono(image);
    const int sw = src.width();
    const int sh = src.height();
    if (sw == width && sh == height)
        return src.copy();
    // Source span [first, last) of every target column.
    std::vector<int> colFirst(width), colLast(width);
    for (int x = 0; x < width; ++x) {
        colFirst[x] = int(int64_t(x) * sw / width);
        colLast[x] = std::max(colFirst[x] + 1, int(int64_t(x + 1) * sw / width));
    }
    QImage out = NewMono(width, height);
    out.fill(0);
    std::vector<uchar> rowWhite(static_cast<size_t>(sw));
    for (int y = 0; y < height; ++y) {
        const int y0 = int(int64_t(y) * sh / height);
        const int y1 = std::max(y0 + 1, int(int64_t(y + 1) * sh / height));
        std::fill(rowWhite.begin(), rowWhite.end(), uchar(1));
        for (int sy = y0; sy < y1; ++sy) {
            const uchar* s = src.constScanLine(sy);
            for (int sx = 0; sx < sw; ++sx)
                rowWhite[size_t(sx)] &= uchar(MonoBit(s, sx));
        }
        uchar* d = out.scanLine(y);
        for (int x = 0; x < width; ++x) {
            bool white = true;
            for (int sx = colFirst[x]; sx < colLast[x] && white; ++sx)
                white = rowWhite[size_t(sx)];
            if (white)
                SetMonoBit(d, x);
        }
    }
    return out;
}

void RotateBitmap(QImage& bitmap, int angle)
{
    if (angle < 0)
        angle += 360;
    if (angle == 180) {
        FlipBitmap(bitmap);
        return;
    }
    if ((angle != 90 && angle != 270) || bitmap.isNull())
        return;
    const QImage src = NormalisedMono(bitmap);
    const int w = src.width();
    const int h = src.height();
    QImage out = NewMono(h, w);
    out.fill(0);
    for (int y = 0; y < h; ++y) {
        const uchar* s = src.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            if (!MonoBit(s, x))
                continue;
            // Clockwise: source row y becomes target column h-1-y.
            if (angle == 90)
                SetMonoBit(out.scanLine(x), h - 1 - y);
            else
                SetMonoBit(out.scanLine(w - 1 - x), y);
        }
    }
    bitmap = out;
}

void FlipBitmap(QImage& bitmap)
{
    if (!bitmap.isNull())
        bitmap = NormalisedMono(bitmap).mirrored(true, true);
}

void MirrorBitmap(QImage& bitmap)
{
    if (!bitmap.isNull())
        bitmap = NormalisedMono(bitmap).mirrored(true, false);
}

void PackRowBits(const QImage& bitmap, int y, PixelBit rule, uchar* out, int bytes)
{
    std::fill(out, out + bytes, uchar(0));
    const int w = bitmap.width();
    const int used = std::min(bytes, (w + 7) / 8);
    if (used <= 0)
        return;
    if (bitmap.format() == QImage::Format_Mono) {
        const bool bit0 = RuleBit(PaletteColour(bitmap, 0), rule);
        const bool bit1 = RuleBit(PaletteColour(bitmap, 1), rule);
        const uchar* s = bitmap.constScanLine(y);
        for (int i = 0; i < used; ++i)
            out[i] = uchar((bit1 ? s[i] : 0) | (bit0 ? ~s[i] : 0));
        const int tail = w & 7;
        if (used * 8 > w && tail)
            out[used - 1] &= uchar(0xFF00 >> tail);
        return;
    }
    const int limit = std::min(w, bytes * 8);
    for (int x = 0; x < limit; ++x)
        if (RuleBit(bitmap.pixel(x, y), rule))
            out[x >> 3] |= uchar(0x80 >> (x & 7));
}
