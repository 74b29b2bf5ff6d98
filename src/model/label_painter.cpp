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
    const QRect sheetRect(QPoint(0, 0), sheet);
    painter.save();
    painter.fillRect(sheetRect, Qt::white);
    painter.setClipRect(sheetRect, Qt::IntersectClip);
    for (const auto& object : label.Objects()) {
        if (object->Side != side || (options.hideInvisible && object->Invisible))
            continue;
        // Each object is a control of its own box on the editing surface:
        // what it paints outside the box is not seen.
        painter.save();
        painter.translate(object->LeftPixels(zoom), object->TopPixels(zoom));
        painter.setClipRect(QRect(0, 0, object->WidthPixels(zoom), object->HeightPixels(zoom)), Qt::IntersectClip);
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
