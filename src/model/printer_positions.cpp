// Where an object lands in each printer language. EPL, Sato, TSC and ZPL
// convert every input to dots on its own before combining them (printers
// were tuned against exactly that rounding); DPL works in tenths of a
// millimetre and converts only the two results.
#include "model/label.h"
#include "model/thermal_object.h"

#include "core/rounding.h"
#include "core/strformat.h"

namespace {

struct Box {
    int l, t, w, h;    // the object's box
    int lw, lh;        // the label
    int x, y;          // offset of the label copy
};

struct Point {
    int x, y;
};

int ValidOrientation(int o)
{
    return (o >= 1 && o <= 4) ? o : 1;
}

// EPL, TSC and Sato anchor a rotated text at the corner the printer starts
// drawing from.
Point DotAnchor(const Box& b, int o)
{
    switch (ValidOrientation(o)) {
    case 2: return {b.l + b.w, b.t};
    case 3: return {b.l + b.w, b.t + b.h};
    case 4: return {b.l, b.t + b.h};
    default: return {b.l, b.t};
    }
}

// DPL measures rows from the bottom edge, so its corners differ.
Point DplAnchor(const Box& b, int o)
{
    switch (ValidOrientation(o)) {
    case 2: return {b.l, b.t};
    case 3: return {b.l + b.w, b.t};
    case 4: return {b.l + b.w, b.t + b.h};
    default: return {b.l, b.t + b.h};
    }
}

// x, y of the EPL and TSC commands (directions 2 and 3 behave as 0 and 1).
Point EplTscPoint(const Box& b, AnchorGroup group, int o, int direction)
{
    const bool across = direction % 2 != 0;
    if (group == AnchorGroup::Box) {
        if (!across)
            return {b.l + b.x, b.t + b.y};
        return {b.lh - b.t - b.h + b.x, b.l + b.y};
    }
    const Point a = DotAnchor(b, o);
    if (!across)
        return {a.x + b.x, a.y + b.y};
    return {b.lh - a.y + b.x, a.x + b.y};
}

}  // namespace

// The object's box and the label inputs, each converted to printer dots.
static Box DotBox(const TThermalObject& o, int lw, int lh, int y, int x)
{
    const int dpi = o.Label() ? o.Label()->Dpi() : 203;
    auto d = [dpi](int v) { return TenthMmToDots(v, dpi); };
    return {d(o.LeftMM), d(o.TopMM), d(o.WidthMM), d(o.HeightMM), d(lw), d(lh), d(x), d(y)};
}

QByteArray TThermalObject::EplPosition(int lw, int lh, int y, int x, int direction) const
{
    const Point p = EplTscPoint(DotBox(*this, lw, lh, y, x), Group(), Orientation, direction);
    return Sprintf("%d,%d,", p.x, p.y);
}

QByteArray TThermalObject::EplBoxPosition(int lw, int lh, int y, int x, int direction) const
{
    const Point p = EplTscPoint(DotBox(*this, lw, lh, y, x), AnchorGroup::Box, Orientation, direction);
    return Sprintf("%d,%d,", p.x, p.y);
}

QByteArray TThermalObject::TscPosition(int lw, int lh, int y, int x, int direction) const
{
    const Point p = EplTscPoint(DotBox(*this, lw, lh, y, x), Group(), Orientation, direction);
    return Sprintf("%d,%d", p.x, p.y);
}

QByteArray TThermalObject::TscBoxPosition(int lw, int lh, int y, int x, int direction) const
{
    const Point p = EplTscPoint(DotBox(*this, lw, lh, y, x), AnchorGroup::Box, Orientation, direction);
    return Sprintf("%d,%d", p.x, p.y);
}

void TThermalObject::ZplPoint(int lw, int lh, int y, int x, int direction, int& px, int& py) const
{
    const Box b = DotBox(*this, lw, lh, y, x);
    if (direction % 2 == 0) {
        px = b.l + b.x;
        py = b.t + b.y;
    } else {
        px = b.lh - b.t - b.h - b.y;
        py = b.l + b.x;
    }
}

QByteArray TThermalObject::ZplPosition(int lw, int lh, int y, int x, int direction) const
{
    int px = 0, py = 0;
    ZplPoint(lw, lh, y, x, direction, px, py);
    return Sprintf("%d,%d", px, py);
}

static QByteArray SatoPositionOf(const TThermalObject& o, AnchorGroup group, int lw, int lh, int y, int x,
                                 int direction)
{
    const Box b = DotBox(o, lw, lh, y, x);
    int h = 0, v = 0;
    QByteArray rotation;
    if (group == AnchorGroup::Box) {
        rotation = QByteArray("\033%0");
        switch (direction) {
        case 1: h = b.lh - b.t - b.h + b.x; v = b.l + b.y; break;
        case 2: h = b.lw - b.l - b.w + b.x; v = b.lh - b.t - b.h + b.y; break;
        case 3: h = b.t + b.x; v = b.lw - b.l - b.w + b.y; break;
        default: h = b.l + b.x; v = b.t + b.y; break;
        }
    } else {
        const Point a = DotAnchor(b, o.Orientation);
        switch (direction) {
        case 1: h = b.lh - a.y + b.x; v = a.x + b.y; break;
        case 2: h = b.lw - a.x + b.x; v = b.lh - a.y + b.y; break;
        case 3: h = a.y + b.x; v = b.lw - a.x + b.y; break;
        default: h = a.x + b.x; v = a.y + b.y; break;
        }
        // Sato counts rotations the other way round from us, for the
        // object and for the label alike.
        static constexpr int kSwap24[5] = {0, 1, 4, 3, 2};
        static constexpr int kSwap13[4] = {0, 3, 2, 1};
        const int turn = kSwap24[ValidOrientation(o.Orientation)];
        const int d = kSwap13[direction & 3];
        rotation = Sprintf("\033%%%d", (turn + d - 1) % 4);
    }
    return rotation + Sprintf("\033V%.4d\033H%.4d", v, h);
}

QByteArray TThermalObject::SatoPosition(int lw, int lh, int y, int x, int direction) const
{
    return SatoPositionOf(*this, Group(), lw, lh, y, x, direction);
}

QByteArray TThermalObject::SatoBoxPosition(int lw, int lh, int y, int x, int direction) const
{
    return SatoPositionOf(*this, AnchorGroup::Box, lw, lh, y, x, direction);
}

QByteArray TThermalObject::DplPosition(int lw, int lh, int y, int x, int direction) const
{
    int row = 0, column = 0;
    DplPoint(lw, lh, y, x, direction, row, column);
    return Sprintf("%.4d%.4d", row, column);
}

void TThermalObject::DplPoint(int lw, int lh, int y, int x, int direction, int& row, int& column) const
{
    const Box b{LeftMM, TopMM, WidthMM, HeightMM, lw, lh, x, y};
    row = 0;
    column = 0;
    if (Group() == AnchorGroup::Box) {
        switch (direction) {
        case 1: row = b.lw - b.l - b.w - b.y; column = b.lh - b.t - b.h + b.x; break;
        case 2: row = b.t + b.y; column = b.lw - b.l - b.w + b.x; break;
        case 3: row = b.l + b.y; column = b.t + b.x; break;
        default: row = b.lh - b.t - b.h - b.y; column = b.l + b.x; break;
        }
    } else {
        const Point a = DplAnchor(b, Orientation);
        switch (direction) {
        case 1: row = b.lw - a.x + b.y; column = b.lh - a.y + b.x; break;
        case 2: row = a.y + b.y; column = b.lw - a.x + b.x; break;
        case 3: row = a.x + b.y; column = a.y + b.x; break;
        default: row = b.lh - a.y + b.y; column = a.x + b.x; break;
        }
    }
    row = TenthMmToInch100(row);
    column = TenthMmToInch100(column);
}

int TThermalObject::DplRotation(int direction) const
{
    return ((ValidOrientation(Orientation) - 1 + direction) % 4 + 4) % 4 + 1;
}
