#include "model/label_painter.h"

#include "core/rounding.h"
#include "model/label.h"

#include <QPainter>
#include <cmath>

namespace {

bool UsableZoom(double zoom)
{
    return std::isfinite(zoom) && zoom > 0.0;
}

}  // namespace

QSize LabelPixelSize(const TLabel& label, double zoom)
{
    if (!UsableZoom(zoom))
        return {};
    return {TenthMmToPixels(label.WidthMM, zoom), TenthMmToPixels(label.HeightMM, zoom)};
}

void PaintLabel(QPainter& painter, const TLabel& label, double zoom, TSide side, const LabelPaintOptions& options)
{
    const QSize sheet = LabelPixelSize(label, zoom);
    if (sheet.isEmpty())
        return;
    QRect sheetRect(QPoint(0, 0), sheet);
    if (!options.region.isEmpty())
        sheetRect &= options.region;
    if (sheetRect.isEmpty())
        return;
    painter.save();
    painter.fillRect(sheetRect, Qt::white);
    painter.setClipRect(sheetRect, Qt::IntersectClip);
    for (const auto& object : label.Objects()) {
        if (object->Side != side || (options.hideInvisible && object->Invisible))
            continue;
        // Each object is a control of its own box on the editing surface:
        // what it paints outside the box is not seen.
        const QRect box(object->LeftPixels(zoom), object->TopPixels(zoom), object->WidthPixels(zoom),
                        object->HeightPixels(zoom));
        if (!box.intersects(sheetRect))
            continue;
        painter.save();
        painter.translate(box.topLeft());
        painter.setClipRect(QRect(QPoint(0, 0), box.size()), Qt::IntersectClip);
        object->paint(painter, zoom);
        painter.restore();
    }
    painter.restore();
}

QImage RenderLabel(const TLabel& label, double zoom, TSide side, const LabelPaintOptions& options)
{
    const QSize sheet = LabelPixelSize(label, zoom);
    if (sheet.isEmpty())
        return {};
    // RGB32 because the printer-font texts combine by exclusive-or, which
    // needs a raster device.
    QImage image(sheet, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintLabel(painter, label, zoom, side, options);
    return image;
}
