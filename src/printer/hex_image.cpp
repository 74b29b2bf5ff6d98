#include "printer/hex_image.h"

#include "core/strformat.h"
#include "printer/bitmap_routines.h"

#include <vector>

QByteArray DplHexImageRows(const QImage& bitmap)
{
    const int width = bitmap.width();
    const int height = bitmap.height();
    const int bytesPerRow = (width + 7) / 8;
    const QByteArray prefix = "80" + Sprintf("%.2X", bytesPerRow);
    const QImage img = bitmap.format() == QImage::Format_MonoLSB ? bitmap.convertToFormat(QImage::Format_Mono) : bitmap;
    QByteArray out;
    out.reserve(qsizetype(height) * (prefix.size() + 2 * bytesPerRow));
    std::vector<uchar> row(static_cast<size_t>(bytesPerRow));
    for (int y = height - 1; y >= 0; --y) {
        out.append(prefix);
        PackRowBits(img, y, PixelBit::NotWhite, row.data(), bytesPerRow);
        for (uchar b : row)
            AppendHexByte(out, b);
    }
    return out;
}
