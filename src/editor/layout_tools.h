#pragma once
// The arithmetic of the layout tools, in tenths of a millimetre: where
// aligned objects go, how far "move all" may go, and the grid step typed
// in whole millimetres. The dialogs and the label window only apply it.
#include <QPoint>
#include <QString>
#include <vector>

struct LayoutBox {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const LayoutBox&) const = default;
};

// The choices of the two alignment groups, in the order they are listed.
enum AlignChoice { alignNoChange = 0, alignNearSides, alignCentres, alignFarSides, alignCentreInLabel };

// New positions of the boxes (in selection order), sizes unchanged.
// Horizontal: near sides are the left ones, far sides the right ones;
// centres follow the widest box (the first of equally wide ones).
std::vector<LayoutBox> AlignedBoxes(const std::vector<LayoutBox>& boxes, int horizontal, int vertical,
                                    int labelWidth, int labelHeight);

// The offset "move all" applies: shortened so that no box leaves the label.
QPoint LimitedMoveAllOffset(const std::vector<LayoutBox>& boxes, int dx, int dy, int labelWidth, int labelHeight);

// A grid step typed in millimetres, stored in 1/8 mm: whole millimetres
// (halves round to even), at least one.
int GridStepFromText(const QString& text);
