#include "model/barcode_draw.h"

#include "core/rounding.h"
#include "model/barcode.h"
#include "model/barcode_symbol.h"

#include <QFont>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

struct Layout {
    QPainter& painter;
    const BarcodeCanvas& canvas;
    double width;   // of the unturned symbol box
    double height;
    // On a device (the driver's page, a printer graphic) a module takes a
    // whole number of dots: a scanner cannot read bars of 1.5 dots.
    double Module(double exact) const
    {
        return canvas.toScreen ? exact : std::max(1.0, std::floor(exact + 1e-6));
    }
    double Place(double exact) const { return canvas.toScreen ? exact : std::round(exact); }
};

// Draws the dark modules of rows [firstRow, lastRow) of `m`, module width
// `mw`, between x0 and the row heights given; `barBottom(column)` says
// where a column's bars end (guards run longer than the digits' bars).
template <typename BottomOf>
void DrawModules(Layout& l, const SymbolModules& m, double x0, double y0, double mw, double rowHeight, BottomOf barBottom)
{
    for (int r = 0; r < m.rows; ++r) {
        const double top = y0 + r * rowHeight;
        for (int c = 0; c < m.columns;) {
            if (!m.at(r, c)) {
                ++c;
                continue;
            }
            int end = c + 1;
            while (end < m.columns && m.at(r, end) && barBottom(end) == barBottom(c))
                ++end;
            const double bottom = m.rows == 1 ? barBottom(c) : top + rowHeight;
            l.painter.fillRect(QRectF(x0 + c * mw, top, (end - c) * mw, bottom - top), l.canvas.ink);
            c = end;
        }
    }
}

QFont TextFont(double pixelHeight)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max(1, int(pixelHeight + 0.5)));
    return font;
}

void DrawCentred(Layout& l, const QString& text, const QRectF& area, double fontPixels, Qt::Alignment vertical)
{
    if (text.isEmpty() || area.width() <= 0 || area.height() <= 0)
        return;
    l.painter.setFont(TextFont(fontPixels));
    l.painter.setPen(l.canvas.ink);
    l.painter.drawText(area, Qt::AlignHCenter | vertical | Qt::TextDontClip, text);
}

// Type size of the common interpretation line, in device units.
double LineFontPixels(const TBarCode& code, const BarcodeCanvas& c)
{
    const double p = c.modulePixels;
    double points = 0;
    if (c.toScreen)
        points = code.ThinBar > 3 ? RoundHalfEven(p * 8 * c.zoom / 2) : RoundHalfEven(12 * c.zoom);
    else
        points = code.ThinBar > 3 ? RoundHalfEven(p * 8 / 2) : RoundHalfEven(p * 4 / 2);
    return std::max(1.0, points) * c.pointPixels;
}

// EAN-13, EAN-8, UPC-A: guards longer than the digit bars, digits in groups
// under the halves, the outer digits of EAN-13 and UPC-A outside.
struct RetailGeometry {
    int totalModules;            // the box width in modules
    int symbolStart;             // first module of the bars
    std::vector<std::pair<int, int>> guards;   // module ranges [from, to) of the symbol
    std::vector<std::pair<int, int>> groups;   // digit groups: [from, to) of the symbol, or outside
    std::vector<int> groupLengths;
    int outerLeftDigits = 0, outerRightDigits = 0;
};

RetailGeometry RetailFor(int kind)
{
    switch (kind) {
    case bcEAN8: return {67, 0, {{0, 3}, {31, 36}, {64, 67}}, {{3, 31}, {36, 64}}, {4, 4}, 0, 0};
    case bcUPCA: return {111, 8, {{0, 10}, {45, 50}, {85, 95}}, {{10, 45}, {50, 85}}, {5, 5}, 1, 1};
    default: return {105, 7, {{0, 3}, {45, 50}, {92, 95}}, {{3, 45}, {50, 92}}, {6, 6}, 1, 0};
    }
}

void DrawRetail(Layout& l, const TBarCode& code, const SymbolModules& m)
{
    const RetailGeometry g = RetailFor(code.Kind);
    const double mw = l.Module(l.width / g.totalModules);
    const double x0 = g.symbolStart * mw;
    const bool line = code.HumanReadable;
    const double textHeight = line ? std::min(9 * mw, l.height / 3) : 0;
    const double digitsBottom = l.height - textHeight;
    const double guardBottom = l.height - textHeight / 2;
    auto bottomOf = [&](int column) {
        for (const auto& [from, to] : g.guards)
            if (column >= from && column < to)
                return guardBottom;
        return digitsBottom;
    };
    DrawModules(l, m, x0, 0, mw, l.height, bottomOf);
    if (!line)
        return;
    const QString digits = m.readable;
    int next = 0;
    const double small = textHeight * 7 / 9;
    if (g.outerLeftDigits) {
        DrawCentred(l, digits.mid(0, 1), QRectF(0, digitsBottom, x0, textHeight),
                    code.Kind == bcUPCA ? small : textHeight, Qt::AlignBottom);
        next = 1;
    }
    for (size_t i = 0; i < g.groups.size(); ++i) {
        const auto [from, to] = g.groups[i];
        DrawCentred(l, digits.mid(next, g.groupLengths[i]), QRectF(x0 + from * mw, digitsBottom, (to - from) * mw, textHeight),
                    textHeight, Qt::AlignBottom);
        next += g.groupLengths[i];
    }
    if (g.outerRightDigits)
        DrawCentred(l, digits.mid(next, 1), QRectF(x0 + m.columns * mw, digitsBottom, l.width - x0 - m.columns * mw, textHeight),
                    small, Qt::AlignBottom);
}

void DrawEan2(Layout& l, const TBarCode& code, const SymbolModules& m)
{
    const double mw = l.Module(l.width / std::max(m.columns, 1));
    const double textHeight = code.HumanReadable ? l.Place(std::min(9 * mw, l.height / 3)) : 0;
    DrawModules(l, m, 0, textHeight, mw, l.height - textHeight, [&](int) { return l.height; });
    if (code.HumanReadable)
        DrawCentred(l, m.readable, QRectF(0, 0, l.width, textHeight), textHeight, Qt::AlignTop);
}

// The 14 digits in groups of 1, 2, 5, 5 and 1, every digit followed by a
// blank and one more blank between groups.
QString Itf14Readable(const QString& digits)
{
    static constexpr int kGroups[] = {1, 2, 5, 5, 1};
    QString out;
    int at = 0;
    for (int n : kGroups) {
        if (!out.isEmpty())
            out += u' ';
        for (int i = 0; i < n && at < digits.size(); ++i, ++at) {
            out += digits.at(at);
            out += u' ';
        }
    }
    return out.trimmed();
}

void DrawItf14(Layout& l, const TBarCode& code, const SymbolModules& m)
{
    const double textHeight = code.HumanReadable ? std::min(LineFontPixels(code, l.canvas), l.height / 3) : 0;
    const double frameHeight = l.height - textHeight;
    const double band = l.Place(frameHeight * 0.10);
    const double side = l.Place(l.width * 0.031);
    const QColor ink = l.canvas.ink;
    l.painter.fillRect(QRectF(0, 0, l.width, band), ink);
    l.painter.fillRect(QRectF(0, frameHeight - band, l.width, band), ink);
    l.painter.fillRect(QRectF(0, 0, side, frameHeight), ink);
    l.painter.fillRect(QRectF(l.width - side, 0, side, frameHeight), ink);
    // A quiet zone of twelve modules on either side inside the bearer frame.
    constexpr int kQuiet = 12;
    const double inner = l.width - 2 * side;
    const double mw = l.Module(inner / (m.columns + 2 * kQuiet));
    const double barBottom = frameHeight - band;
    DrawModules(l, m, side + kQuiet * mw, band, mw, barBottom - band, [&](int) { return barBottom; });
    if (code.HumanReadable)
        DrawCentred(l, Itf14Readable(m.readable), QRectF(0, frameHeight, l.width, textHeight), textHeight, Qt::AlignBottom);
}

void DrawMatrix(Layout& l, const SymbolModules& m, bool square)
{
    double w = l.width, h = l.height;
    if (square)
        w = h = std::min(l.width, l.height);
    const double mw = l.Module(w / m.columns);
    const double rowHeight = square ? mw : l.Module(h / m.rows);
    DrawModules(l, m, 0, 0, mw, rowHeight, [&](int) { return m.rows * rowHeight; });
}

void DrawLinear(Layout& l, const TBarCode& code, const SymbolModules& m)
{
    const double textHeight = code.HumanReadable ? l.Place(std::min(LineFontPixels(code, l.canvas), l.height / 2)) : 0;
    const double barBottom = l.height - textHeight;
    DrawModules(l, m, 0, 0, l.Module(l.width / m.columns), barBottom, [&](int) { return barBottom; });
    if (code.HumanReadable)
        DrawCentred(l, m.readable, QRectF(0, barBottom, l.width, textHeight), textHeight, Qt::AlignBottom);
}

}  // namespace

void DrawBarcode(QPainter& painter, const TBarCode& code, const BarcodeCanvas& canvas)
{
    const QString value = canvas.value ? *canvas.value : code.SymbolValue();
    const bool retail13 = code.Kind == bcEAN13 || code.Kind == bcEAN13Var;
    if (value.isEmpty() && !retail13)
        return;
    SymbolRequest request;
    request.kind = code.Kind;
    request.value = value;
    request.subset = code.Subset128;
    request.pdfRows = code.Pdf417Rows;
    request.pdfColumns = code.Pdf417Columns;
    request.pdfSecurityLevel = code.Pdf417SecurityLevel;
    request.pdfTruncated = code.Pdf417Truncated;
    const SymbolModules modules = EncodeSymbol(request);
    if (modules.empty() || canvas.box.width() <= 0 || canvas.box.height() <= 0)
        return;

    const bool turned = code.Orientation == 2 || code.Orientation == 4;
    // On a device the box lies on whole dots, so that the modules do too,
    // however the symbol is turned.
    const QRectF box = canvas.toScreen ? canvas.box
                                       : QRectF(std::round(canvas.box.left()), std::round(canvas.box.top()),
                                                std::round(canvas.box.width()), std::round(canvas.box.height()));
    painter.save();
    painter.translate(box.topLeft());
    // Build the symbol upright and turn it with the object.
    switch (code.Orientation) {
    case 2: painter.translate(box.width(), 0); painter.rotate(90); break;
    case 3: painter.translate(box.width(), box.height()); painter.rotate(180); break;
    case 4: painter.translate(0, box.height()); painter.rotate(270); break;
    default: break;
    }
    Layout layout{painter, canvas, turned ? box.height() : box.width(), turned ? box.width() : box.height()};
    painter.fillRect(QRectF(0, 0, layout.width, layout.height), Qt::white);
    switch (code.Kind) {
    case bcEAN13:
    case bcEAN13Var:
    case bcEAN8:
    case bcUPCA: DrawRetail(layout, code, modules); break;
    case bcEAN2: DrawEan2(layout, code, modules); break;
    case bcITF14: DrawItf14(layout, code, modules); break;
    case bcPDF417: DrawMatrix(layout, modules, false); break;
    case bcDatamatrix: DrawMatrix(layout, modules, true); break;
    default: DrawLinear(layout, code, modules); break;
    }
    painter.restore();
}

void TBarCode::paint(QPainter& painter, double zoom) const
{
    BarcodeCanvas canvas;
    canvas.box = QRectF(0, 0, TenthMmToPixels(WidthMM, zoom), TenthMmToPixels(HeightMM, zoom));
    canvas.modulePixels = ThinBar * zoom * LabelHPixelSize() * DotSizeTenthMm();
    canvas.pointPixels = 96.0 / 72.0;
    canvas.zoom = zoom;
    canvas.toScreen = true;
    canvas.ink = Color;
    DrawBarcode(painter, *this, canvas);
}

void TBarCode::DrawOnPrinterCanvas(QPainter& painter, double dotSizeTenthMm)
{
    if (dotSizeTenthMm <= 0)
        return;
    const double dpi = 254.0 / dotSizeTenthMm;
    BarcodeCanvas canvas;
    canvas.box = QRectF(LeftMM / dotSizeTenthMm, TopMM / dotSizeTenthMm, WidthMM / dotSizeTenthMm, HeightMM / dotSizeTenthMm);
    canvas.modulePixels = ThinBar * dpi / 300.0;
    canvas.pointPixels = dpi / 72.0;
    canvas.zoom = 1;
    canvas.toScreen = false;
    canvas.ink = Qt::black;
    DrawBarcode(painter, *this, canvas);
}
