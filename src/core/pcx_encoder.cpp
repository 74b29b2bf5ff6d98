#include "core/pcx_encoder.h"

#include "core/bitmap_routines.h"

#include <vector>

namespace {

constexpr int kHeaderSize = 128;
constexpr int kMaxRun = 63;

void PutWord(char* at, int value)
{
    at[0] = char(value & 0xFF);
    at[1] = char((value >> 8) & 0xFF);
}

void AppendHeader(QByteArray& out, int width, int height)
{
    char h[kHeaderSize] = {};
    h[0] = 10;  // manufacturer
    h[1] = 5;   // version
    h[2] = 1;   // run-length encoding
    h[3] = 1;   // bits per pixel
    PutWord(h + 8, width - 1);
    PutWord(h + 10, height - 1);
    // The resolution words carry the picture size; printers ignore them.
    PutWord(h + 12, width);
    PutWord(h + 14, height);
    for (int i = 3; i < 48; ++i)  // palette: entry 0 black, entries 1-15 white
        h[16 + i] = char(0xFF);
    h[65] = 1;  // planes
    PutWord(h + 66, PcxBytesPerLine(width));
    PutWord(h + 68, 1);  // palette info
    out.append(h, kHeaderSize);
}

void AppendRun(QByteArray& out, uchar value, int run)
{
    if (run == 1 && value < 0xC0) {
        out.append(char(value));
        return;
    }
    out.append(char(0xC0 + run));
    out.append(char(value));
}

void AppendEncodedRow(QByteArray& out, const uchar* row, int bytes)
{
    int i = 0;
    while (i < bytes) {
        const uchar value = row[i];
        int run = 1;
        while (i + run < bytes && run < kMaxRun && row[i + run] == value)
            ++run;
        AppendRun(out, value, run);
        i += run;
    }
}

}  // namespace

int PcxBytesPerLine(int width)
{
    return (width + 7) / 8 + 1 + (width % 8 == 0 ? 1 : 0);
}

QByteArray EncodePcx(const QImage& bitmap)
{
    const int width = bitmap.width();
    const int height = bitmap.height();
    const int bpl = PcxBytesPerLine(width);
    QByteArray out;
    out.reserve(kHeaderSize + qsizetype(height) * bpl * 2);
    AppendHeader(out, width, height);
    const QImage img = bitmap.format() == QImage::Format_MonoLSB ? bitmap.convertToFormat(QImage::Format_Mono) : bitmap;
    std::vector<uchar> row(static_cast<size_t>(bpl));
    for (int y = 0; y < height; ++y) {
        PackRowBits(img, y, PixelBit::White, row.data(), bpl);
        AppendEncodedRow(out, row.data(), bpl);
    }
    return out;
}
