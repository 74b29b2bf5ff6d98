#include "model/line.h"

#include "core/rounding.h"
#include "core/strformat.h"
#include "model/label.h"

#include <QPainter>
#include <algorithm>
#include <utility>

std::unique_ptr<TThermalObject> TLine::Clone() const
{
    auto copy = std::make_unique<TLine>(m_label);
    copy->AssignFrom(*this);
    CopyIdentityTo(*copy);
    return copy;
}

void TLine::WriteCommands(int lw, int lh, int yOffset, int xOffset, int direction)
{
    if (!IsBlack())
        return;
    const bool sideways = direction == 1 || direction == 3;
    switch (FamilyOf(m_label->PrinterType())) {
    case PrinterFamily::Sato: {
        const int w = Dots(WidthMM), h = Dots(HeightMM);
        bool horizontal = true;
        int thickness = h, length = w;
        // The printer's line command takes at most 99 dots of thickness.
        if (w > 99 || h > 99) {
            horizontal = w > h;
            thickness = std::min(horizontal ? h : w, 99);
            length = horizontal ? w : h;
        }
        if (sideways)
            horizontal = !horizontal;
        Send(SatoPosition(lw, lh, yOffset, xOffset, direction)
             + Sprintf("\033FW%.2d%s%.2d", thickness, horizontal ? "H" : "V", length));
        break;
    }
    case PrinterFamily::Epl: {
        int w, h;
        TurnedSizeDots(direction, w, h);
        Send("LO" + EplPosition(lw, lh, yOffset, xOffset, direction) + Sprintf("%d,%d\r\n", w, h));
        break;
    }
    default: {
        if (!HasDplGraphics(m_label->PrinterType()))
            return;
        int w = TenthMmToInch100(WidthMM + 1);
        int h = TenthMmToInch100(HeightMM + 1);
        if (sideways)
            std::swap(w, h);
        const QByteArray pos = DplPosition(lw, lh, yOffset, xOffset, direction);
        Send("1X11000" + Sprintf("%sl%.4d%.4d", pos.constData(), w, h) + "\r\n");
        break;
    }
    }
    Sent = true;
}

void TLine::WriteTscCommands(int lw, int lh, int yOffset, int xOffset, int direction)
{
    int w, h;
    TurnedSizeDots(direction, w, h);
    Send("BAR " + TscPosition(lw, lh, yOffset, xOffset, direction) + "," + Sprintf("%d,%d", w, h) + "\r\n");
    Sent = true;
}

void TLine::WriteZplCommands(int lw, int lh, int yOffset, int xOffset, int direction)
{
    const int w = Dots(WidthMM), h = Dots(HeightMM);
    int a = 0, b = h, t = w;
    if (w > h) {
        a = w;
        b = 0;
        t = h;
    }
    if (direction == 1 || direction == 3)
        std::swap(a, b);
    Send("^FO" + ZplPosition(lw, lh, yOffset, xOffset, direction) + "\r\n" + Sprintf("^GB%d,%d,%d,B,0", a, b, t)
         + "^FS" + "\r\n");
    Sent = true;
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
