/*
 * Builds the ZPL GRF download: each row is packed with PixelBit::Black and written as hexadecimal,
 * after a header giving the total and per-row byte counts.
 */
#include "core/grf_image.h"

#include "core/strformat.h"
#include "core/bitmap_routines.h"

#include <vector>

QByteArray GrfImageData(const QImage& bitmap)
{
    const int bytesPerRow = (bitmap.width() + 7) / 8;
    const QImage img = bitmap.format() == QImage::Format_MonoLSB ? bitmap.convertToFormat(QImage::Format_Mono) : bitmap;
    QByteArray out(qsizetype(bitmap.height()) * bytesPerRow * 2, Qt::Uninitialized);
    char* at = out.data();
    std::vector<uchar> row(static_cast<size_t>(bytesPerRow));
    for (int y = 0; y < bitmap.height(); ++y) {
        PackRowBits(img, y, PixelBit::Black, row.data(), bytesPerRow);
        at = WriteHexBytes(at, row.data(), bytesPerRow);
    }
    return out;
}

QByteArray GrfDownloadCommand(const QImage& bitmap, const QByteArray& name)
{
    const int bytesPerRow = (bitmap.width() + 7) / 8;
    // Example: a 10 x 3 bitmap has 2 bytes a row, so the header is "~DG" name ",6,2,".
    return Sprintf("~DG%s,%d,%d,", name.constData(), bitmap.height() * bytesPerRow, bytesPerRow)
        + GrfImageData(bitmap);
}
