/*
 * Produces DPL hexadecimal picture records by packing each row with PixelBit::NotWhite and
 * prefixing it with "80" and its byte count.
 */
#include "core/hex_image.h"

#include "core/strformat.h"
#include "core/bitmap_routines.h"

#include <algorithm>
#include <vector>

QByteArray DplHexImageRows(const QImage& bitmap)
{
    const int width = bitmap.width();
    const int height = bitmap.height();
    const int bytesPerRow = (width + 7) / 8;
    // Example: a width of 100 needs 13 bytes a row, so every record starts "800D".
    const QByteArray prefix = "80" + Sprintf("%.2X", bytesPerRow);
    const QImage img = bitmap.format() == QImage::Format_MonoLSB ? bitmap.convertToFormat(QImage::Format_Mono) : bitmap;
    QByteArray out(qsizetype(height) * (prefix.size() + 2 * bytesPerRow), Qt::Uninitialized);
    char* at = out.data();
    std::vector<uchar> row(static_cast<size_t>(bytesPerRow));
    // Counts down so that the bottom row is written first.
    for (int y = height - 1; y >= 0; --y) {
        at = std::copy(prefix.cbegin(), prefix.cend(), at);
        PackRowBits(img, y, PixelBit::NotWhite, row.data(), bytesPerRow);
        at = WriteHexBytes(at, row.data(), bytesPerRow);
    }
    return out;
}
