#pragma once
// A filled bar: horizontal when it is at least as wide as high.
#include "model/rectangle.h"

class TLine : public TRectangle {
public:
    explicit TLine(TLabel* label) : TRectangle(label, otLine) {}

    void DrawOnPrinterCanvas(QPainter& canvas, double dotSizeTenthMm) override;
    void paint(QPainter& painter, double zoom) const override;
    std::unique_ptr<TThermalObject> Clone() const override;
};
