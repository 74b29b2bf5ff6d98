/*
 * Implements the frame object. It keeps a line thickness in tenths of a millimetre, raised to at
 * least 1 on every read. It stores that thickness after the base object's fields in each stream
 * format and converts the box to printer dots for the printer-language code. Both drawing paths
 * trace the frame as nested one-pixel outlines: paint works in screen pixels at a zoom, and
 * DrawOnPrinterCanvas works in device dots of a given size.
 */
#include "model/rectangle.h"

#include "core/rounding.h"
#include "model/binary_stream.h"
#include "model/label.h"
#include "model/xml_values.h"

#include <QPainter>
#include <algorithm>
#include <pugixml.hpp>
#include <utility>

TRectangle::TRectangle(TLabel* label, uint8_t type) : TThermalObject(label, type) {}

void TRectangle::SetOrgLineSize(int32_t tenthMm)
{
    // Zero or a negative value, for example from a damaged file, becomes 1.
    OrgLineSize = std::max<int32_t>(1, tenthMm);
}

int TRectangle::LineSize(double zoom) const
{
    // At 1.25 tenths of a millimetre per pixel, a thickness of 6 at zoom 1 gives 4.8, rounded to 5
    // pixels; at zoom 0.1 it gives 0, which is raised to 1.
    return std::max(1, RoundHalfEven(zoom * OrgLineSize / 1.25));
}

void TRectangle::AssignFrom(const TThermalObject& other)
{
    TThermalObject::AssignFrom(other);
    // The thickness is copied only from another rectangle; any other object leaves this one's
    // thickness as it was.
    if (const auto* r = dynamic_cast<const TRectangle*>(&other))
        OrgLineSize = r->OrgLineSize;
}

void TRectangle::ReadBinary(BinaryReader& in, int version)
{
    TThermalObject::ReadBinary(in, version);
    // The thickness is read as an int32 after the base fields, in the same order that WriteBinary
    // writes it.
    SetOrgLineSize(in.int32());
}

void TRectangle::ReadXml(const pugi::xml_node& element)
{
    TThermalObject::ReadXml(element);
    int32_t size = OrgLineSize;
    xmlv::ReadInt(element, "OrgLineSize", size);
    SetOrgLineSize(size);
}

void TRectangle::WriteBinary(BinaryWriter& out, int version) const
{
    TThermalObject::WriteBinary(out, version);
    out.int32(OrgLineSize);
}

void TRectangle::WriteXml(pugi::xml_node& element) const
{
    TThermalObject::WriteXml(element);
    xmlv::WriteInt(element, "OrgLineSize", OrgLineSize);
}

void TRectangle::ReadOldBinary(BinaryReader& in)
{
    TThermalObject::ReadOldBinary(in);
    // The old format holds the thickness as 16 bits, and it is clamped like the newer formats.
    SetOrgLineSize(in.int16());
}

std::unique_ptr<TThermalObject> TRectangle::Clone() const
{
    auto copy = std::make_unique<TRectangle>(m_label);
    copy->AssignFrom(*this);
    CopyIdentityTo(*copy);
    return copy;
}

// ---- the box in printer dots -------------------------------------------------------

int TRectangle::Dpi() const
{
    // Without a label, dots are counted at 203 dpi.
    return m_label ? m_label->Dpi() : 203;
}

int TRectangle::Dots(int32_t tenthMm) const
{
    return TenthMmToDots(tenthMm, Dpi());
}

bool TRectangle::IsBlack() const
{
    // Only the RGB bits are tested, so alpha is ignored.
    return (Color.rgb() & 0xFFFFFF) == 0;
}

void TRectangle::TurnedSizeDots(int direction, int& w, int& h) const
{
    w = Dots(WidthMM);
    h = Dots(HeightMM);
    if (direction == 1 || direction == 3)
        std::swap(w, h);
}

void TRectangle::FarCornerDots(int labelHeight, int yOffset, int xOffset, int direction, int& x, int& y) const
{
    const int X = Dots(xOffset), Y = Dots(yOffset);
    // Sideways (directions 1 and 3), the far corner's x counts from the label's height minus the
    // box's top, and its y runs along the box's width.
    if (direction == 1 || direction == 3) {
        // The label lies on its side: the box's top edge runs along x.
        x = Dots(labelHeight) - Dots(TopMM) + X;
        y = Dots(LeftMM) + Dots(WidthMM) + Y;
    } else {
        x = Dots(LeftMM) + Dots(WidthMM) + X;
        y = Dots(TopMM) + Dots(HeightMM) + Y;
    }
}

// ---- drawing ----------------------------------------------------------------

namespace {

// The outline a 1-pixel pen draws for the rectangle from (x1, y1) up to,
// not including, (x2, y2).
void FrameRect(QPainter& painter, int x1, int y1, int x2, int y2, const QColor& color)
{
    // An empty or inverted rectangle draws nothing.
    if (x2 <= x1 || y2 <= y1)
        return;
    painter.fillRect(x1, y1, x2 - x1, 1, color);
    painter.fillRect(x1, y2 - 1, x2 - x1, 1, color);
    painter.fillRect(x1, y1, 1, y2 - y1, color);
    painter.fillRect(x2 - 1, y1, 1, y2 - y1, color);
}

int ToDevice(int32_t tenthMm, double dotSizeTenthMm)
{
    return RoundHalfEven(tenthMm / dotSizeTenthMm);
}

}  // namespace

void TRectangle::DrawOnPrinterCanvas(QPainter& canvas, double dotSizeTenthMm)
{
    if (dotSizeTenthMm <= 0)
        return;
    // A thickness of 6 with dots of 1.25 gives 4.8, rounded to 5 outlines, and never fewer than 1.
    const int n = std::max(1, RoundHalfEven(OrgLineSize / dotSizeTenthMm));
    const int l = ToDevice(LeftMM, dotSizeTenthMm), t = ToDevice(TopMM, dotSizeTenthMm);
    const int w = ToDevice(WidthMM, dotSizeTenthMm), h = ToDevice(HeightMM, dotSizeTenthMm);
    // Outline i is inset by i − 1. Because FrameRect excludes x2 and y2, the first outline ends
    // just past l + w − 1.
    for (int i = 1; i <= n; ++i)
        FrameRect(canvas, l + i - 1, t + i - 1, l + w - i + 1, t + h - i + 1, Color);
}

void TRectangle::paint(QPainter& painter, double zoom) const
{
    const int w = TenthMmToPixels(WidthMM, zoom);
    const int h = TenthMmToPixels(HeightMM, zoom);
    const int n = LineSize(zoom);
    // Outline i is inset by i pixels from the object's own corner at 0, 0 and from w, h.
    for (int i = 0; i < n; ++i)
        FrameRect(painter, i, i, w - i, h - i, Color);
}
