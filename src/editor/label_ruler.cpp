#include "editor/label_ruler.h"

#include <QPainter>

TLabelRuler::TLabelRuler(Qt::Orientation orientation, QWidget* parent) : QWidget(parent), m_orientation(orientation)
{
    if (orientation == Qt::Horizontal)
        setFixedHeight(kThickness);
    else
        setFixedWidth(kThickness);
}

void TLabelRuler::SetZoom(double zoom)
{
    m_zoom = zoom;
    update();
}

void TLabelRuler::SetLength(int pixels)
{
    m_length = pixels;
    update();
}

void TLabelRuler::SetOffset(int pixels)
{
    m_offset = pixels;
    update();
}

void TLabelRuler::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const bool horizontal = m_orientation == Qt::Horizontal;
    // Whole pixels per millimetre: 2, 4, 6, 8, 16, 32 for the zoom levels.
    const int step = std::max(1, int(8 * m_zoom));
    QFont font = p.font();
    font.setPixelSize(9);
    p.setFont(font);
    for (int pos = 0, k = 0; pos <= m_length; pos += step, ++k) {
        const int at = pos - m_offset;
        if (at < -step || at > (horizontal ? width() : height()) + step)
            continue;
        const int tick = k % 10 == 0 ? 12 : k % 5 == 0 ? 8 : 5;
        const int inner = kThickness;
        auto line = [&](int along, int from, int to) {
            if (horizontal)
                p.drawLine(along, from, along, to);
            else
                p.drawLine(from, along, to, along);
        };
        p.setPen(Qt::white);
        line(at - 1, inner - 1, inner - tick);
        p.setPen(Qt::black);
        line(at, inner - 1, inner - tick);
        if (k % 10 == 0) {
            const QString text = QString::number(k / 10);
            const QPoint where = horizontal ? QPoint(at - 8, 9) : QPoint(5, k == 0 ? at + 9 : at - 8 + 9);
            p.setPen(Qt::white);
            p.drawText(where + QPoint(1, 1), text);
            p.setPen(Qt::black);
            p.drawText(where, text);
        }
    }
    p.setPen(Qt::darkGray);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
