#pragma once
// The millimetre rulers along the top and the left of a label window. They
// have the sheet's length and scroll with it.
#include <QWidget>

class TLabelRuler : public QWidget {
    Q_OBJECT
public:
    static constexpr int kThickness = 25;

    TLabelRuler(Qt::Orientation orientation, QWidget* parent = nullptr);
    void SetZoom(double zoom);
    void SetLength(int pixels);
    // The sheet's scroll position along the ruler.
    void SetOffset(int pixels);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation m_orientation;
    double m_zoom = 1.0;
    int m_length = 0;
    int m_offset = 0;
};
