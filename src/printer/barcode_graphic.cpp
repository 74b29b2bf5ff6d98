#include "printer/barcode_graphic.h"

#include "core/bitmap_routines.h"
#include "core/code_page.h"
#include "core/rounding.h"
#include "core/strformat.h"
#include "model/barcode.h"
#include "model/barcode_draw.h"
#include "model/counter_text.h"
#include "printer/language_commands.h"

#include <QPainter>

QString BarcodeColumnValue(const TBarCode& code, int column)
{
    const QString value = code.SymbolValue();
    if (!code.IsNumerator || column <= 1)
        return value;
    return AdvanceText(value, int64_t(column - 1) * code.Step, code.HexCounter);
}

QByteArray BarcodeGraphicName(const TBarCode& code, PrinterFamily family, const ObjectCall& call)
{
    // Named like the TrueType texts' graphics: by object and column, so the
    // names of different objects never meet.
    const QByteArray base = ToCp1250(call.GraphicsNamePrefix()) + Sprintf("%.3d%d", code.IndexInLabel(), call.column);
    if (family == PrinterFamily::Tsc)
        return base + ".PCX";
    if (family == PrinterFamily::Zpl)
        return "R:" + base + ".GRF";
    return base;
}

StoredGraphic BarcodeGraphic(const TBarCode& code, PrinterFamily family, const ObjectCall& call)
{
    const int dpi = code.LabelDpi();
    const int w = std::max(1, TenthMmToDots(code.WidthMM, dpi));
    const int h = std::max(1, TenthMmToDots(code.HeightMM, dpi));
    QImage canvas(w, h, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        // Grey edges would turn black in the 1-bit graphic and fatten the
        // characters of the interpretation line.
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        BarcodeCanvas target;
        target.box = QRectF(0, 0, w, h);
        target.modulePixels = code.ThinBar;
        target.pointPixels = dpi / 72.0;
        target.zoom = 1;
        target.toScreen = false;
        target.value = BarcodeColumnValue(code, call.column);
        DrawBarcode(painter, code, target);
    }
    StoredGraphic g;
    g.name = BarcodeGraphicName(code, family, call);
    g.image = MakeMonochrome(canvas);
    const bool sideways = Sideways(call.direction);
    switch (family) {
    case PrinterFamily::Tsc:
    case PrinterFamily::Epl:
    case PrinterFamily::Zpl: RotateBitmap(g.image, sideways ? 90 : 0); break;
    default: RotateBitmap(g.image, call.direction * 90); break;
    }
    return g;
}
