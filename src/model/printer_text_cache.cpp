/*
 * Keeps the inverted pictures of printer-font texts in one process-wide cache whose key holds
 * every input of the picture. The lookup and the insertion each hold the mutex, but rendering runs
 * outside it. Two threads that miss the same key may therefore both render it, and the later
 * insertion replaces the earlier one.
 */
#include "model/printer_text_cache.h"

#include <QCache>
#include <QMutex>
#include <QMutexLocker>

namespace {

// QCache costs are counted here in KiB, so 64 × 1024 KiB is the 64 MiB budget.
constexpr qsizetype kMaxKiB = 64 * 1024;

QString KeyOf(const QString& text, const ScreenFontSpec& f, int extraSpacingPx, int orientation,
              const QColor& color, QSize size)
{
    // Every input of the picture; the text goes last, so that no text can
    // pass for other fields.
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|")
               .arg(f.face)
               .arg(f.height)
               .arg(f.width)
               .arg(f.weight)
               .arg(int(f.fixedPitch))
               .arg(f.escapement)
               .arg(extraSpacingPx)
               .arg(orientation)
               .arg(color.rgba())
        + QStringLiteral("%1x%2|").arg(size.width()).arg(size.height()) + text;
}

}  // namespace

QImage InvertedPrinterText(const QString& text, const ScreenFontSpec& fontSpec, int extraSpacingPx,
                           int orientation, const QColor& color, QSize size)
{
    static QMutex mutex;
    static QCache<QString, QImage> cache(kMaxKiB);
    const QString key = KeyOf(text, fontSpec, extraSpacingPx, orientation, color, size);
    {
        QMutexLocker lock(&mutex);
        if (const QImage* kept = cache.object(key))
            return *kept;
    }
    QImage image = RenderPrinterText(text, fontSpec, extraSpacingPx, orientation, color, size);
    image.invertPixels();
    // The cost is the picture's size in KiB, at least 1. For example, a 100 × 20 RGB32 picture is
    // 8000 bytes, which costs 7.
    const qsizetype cost = std::max<qsizetype>(1, image.sizeInBytes() / 1024);
    // A picture larger than a quarter of the budget (16 MiB) is returned but never kept, so one
    // picture cannot push out most of the others.
    if (cost <= kMaxKiB / 4) {
        QMutexLocker lock(&mutex);
        cache.insert(key, new QImage(image), cost);
    }
    return image;
}
