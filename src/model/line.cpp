#include "model/line.h"

#include "core/rounding.h"

#include <QPainter>

std::unique_ptr<TThermalObject> TLine::Clone() const
{
    auto copy = std::make_unique<TLine>(m_label);
    copy->AssignFrom(*this);
    CopyIdentityTo(*copy);
    return copy;
}

void TLine::DrawOnPrinterCanvas(QPainter& canvas, double dotSizeTenthMm)
{
    if (dotSizeTenthMm <= 0)
        return;
    const auto dev = [&](int32_t v) { return RoundHalfEven(v / dotSizeTenthMm); };
    canvas.fillRect(dev(LeftMM), dev(TopMM), dev(WidthMM), dev(HeightMM), Color);
}

void TLine::paint(QPainter& painter, double zoom) const
{
    painter.fillRect(0, 0, TenthMmToPixels(WidthMM, zoom), TenthMmToPixels(HeightMM, zoom), Color);
}
