#pragma once
// Drawing a barcode object: its symbol stretched into the object's box,
// turned with the object, with the interpretation line laid out per kind.
#include <QColor>
#include <QRectF>
#include <QString>
#include <optional>

class QPainter;
class TBarCode;

struct BarcodeCanvas {
    QRectF box;               // the object's box in device units
    double modulePixels = 1;  // one ThinBar module in device units, for type sizes
    double pointPixels = 1;   // device units per typographic point
    double zoom = 1;          // editor zoom (1 on the driver canvas)
    bool toScreen = true;
    QColor ink = Qt::black;
    // A value to draw in place of the object's own (a further column's
    // counter value in a printer graphic).
    std::optional<QString> value;
};

void DrawBarcode(QPainter& painter, const TBarCode& code, const BarcodeCanvas& canvas);
