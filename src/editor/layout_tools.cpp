#include "editor/layout_tools.h"

#include "core/lenient_number.h"
#include "core/rounding.h"

#include <algorithm>

namespace {

// One axis of the alignment: positions and extents along it.
void AlignAxis(std::vector<int>& pos, const std::vector<int>& size, int choice, int labelSize)
{
    if (pos.empty() || choice == alignNoChange)
        return;
    int nearest = pos[0], farthest = pos[0] + size[0];
    size_t widest = 0;
    for (size_t i = 0; i < pos.size(); ++i) {
        nearest = std::min(nearest, pos[i]);
        farthest = std::max(farthest, pos[i] + size[i]);
        if (size[i] > size[widest])
            widest = i;
    }
    const int centre = pos[widest] + size[widest] / 2;
    const int shift = (labelSize + nearest - farthest) / 2 - nearest;
    for (size_t i = 0; i < pos.size(); ++i) {
        switch (choice) {
        case alignNearSides: pos[i] = nearest; break;
        case alignCentres: pos[i] = centre - size[i] / 2; break;
        case alignFarSides: pos[i] = farthest - size[i]; break;
        case alignCentreInLabel: pos[i] += shift; break;
        default: break;
        }
    }
}

}  // namespace

std::vector<LayoutBox> AlignedBoxes(const std::vector<LayoutBox>& boxes, int horizontal, int vertical,
                                    int labelWidth, int labelHeight)
{
    std::vector<int> lefts, widths, tops, heights;
    for (const LayoutBox& b : boxes) {
        lefts.push_back(b.left);
        widths.push_back(b.width);
        tops.push_back(b.top);
        heights.push_back(b.height);
    }
    AlignAxis(lefts, widths, horizontal, labelWidth);
    AlignAxis(tops, heights, vertical, labelHeight);
    std::vector<LayoutBox> aligned = boxes;
    for (size_t i = 0; i < aligned.size(); ++i) {
        aligned[i].left = lefts[i];
        aligned[i].top = tops[i];
    }
    return aligned;
}

QPoint LimitedMoveAllOffset(const std::vector<LayoutBox>& boxes, int dx, int dy, int labelWidth, int labelHeight)
{
    if (boxes.empty())
        return {dx, dy};
    int left = boxes[0].left, top = boxes[0].top;
    int roomRight = labelWidth - (boxes[0].left + boxes[0].width);
    int roomBelow = labelHeight - (boxes[0].top + boxes[0].height);
    for (const LayoutBox& b : boxes) {
        left = std::min(left, b.left);
        top = std::min(top, b.top);
        roomRight = std::min(roomRight, labelWidth - (b.left + b.width));
        roomBelow = std::min(roomBelow, labelHeight - (b.top + b.height));
    }
    // Shortened, never turned round: an object already past an edge stops
    // the move toward it rather than pulling the others back.
    if (dx < 0)
        dx = std::min(0, std::max(dx, -left));
    else if (dx > 0)
        dx = std::max(0, std::min(dx, roomRight));
    if (dy < 0)
        dy = std::min(0, std::max(dy, -top));
    else if (dy > 0)
        dy = std::max(0, std::min(dy, roomBelow));
    return {dx, dy};
}

int GridStepFromText(const QString& text)
{
    return std::max(RoundHalfEven(LenientDouble(text)) * 8, 8);
}
