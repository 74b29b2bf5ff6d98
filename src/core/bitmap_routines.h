#pragma once
// The 1-bit bitmap routines every picture that goes to a printer passes
// through: making a picture black-and-white, stretching it to printer dots,
// turning and mirroring it, and packing its rows into bytes for the
// encoders. Bitmaps are QImage::Format_Mono with palette entry 0 black and
// entry 1 white.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>

// Black, then white.
QList<QRgb> MakeMonochromePalette();

// A 1-bit copy with the two-entry palette. Only pure white (0xFFFFFF, or a
// fully transparent pixel) stays white; every other colour becomes black,
// the way a colour picture lands on a monochrome bitmap.
QImage MakeMonochrome(const QImage& image);

// The picture stretched to width x height as a 1-bit bitmap. Enlarging
// repeats pixels; shrinking keeps a pixel black when any pixel it covers is
// black, so thin lines survive.
QImage StretchBitmap(const QImage& image, int width, int height);

// angle < 0 counts from 360. 90 turns clockwise, 270 counter-clockwise,
// 180 turns upside down; any other angle leaves the bitmap alone. Width and
// height are exchanged for 90 and 270.
void RotateBitmap(QImage& bitmap, int angle);
// Turns the bitmap by 180 degrees.
void FlipBitmap(QImage& bitmap);
// Mirrors the bitmap left to right.
void MirrorBitmap(QImage& bitmap);

// Which pixels become bit 1 when a row is packed.
enum class PixelBit {
    White,     // exactly white (PCX)
    Black,     // exactly black (GRF)
    NotWhite,  // anything but pure white (DPL hexadecimal image)
};

// Packs row y into `bytes` bytes at `out`, 8 pixels a byte, leftmost pixel
// in the most significant bit. Positions beyond the width are 0.
// `bitmap` should be Format_Mono for speed; other formats work pixel by pixel.
void PackRowBits(const QImage& bitmap, int y, PixelBit rule, uchar* out, int bytes);

// Writes n bytes as upper-case hexadecimal digit pairs at out; returns the
// position after them.
inline char* WriteHexBytes(char* out, const uchar* bytes, int n)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int i = 0; i < n; ++i) {
        *out++ = kDigits[bytes[i] >> 4];
        *out++ = kDigits[bytes[i] & 15];
    }
    return out;
}

// The two upper-case hexadecimal digits of b.
inline void AppendHexByte(QByteArray& out, uchar b)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out.append(kDigits[b >> 4]);
    out.append(kDigits[b & 15]);
}
