#pragma once
// One routine paints a whole label: the designer's editing surface, a
// preview and the PNG export all show the same picture of it. The zoom is
// the view's (8 pixels per millimetre at zoom 1); the label keeps none.
#include "model/thermal_object.h"

#include <QImage>
#include <QRect>
#include <QSize>

class QPainter;
class TLabel;

struct LabelPaintOptions {
    // Leave out the objects marked Invisible, giving the picture of what
    // prints. The editor shows them: it is where the operator unhides them.
    bool hideInvisible = false;
    // When not empty, only this part of the sheet (in pixels) is painted:
    // it is filled white and takes the objects that reach into it, in label
    // order, giving the same pixels there as painting the whole sheet.
    QRect region;
};

// The white sheet of the label's size at `zoom`, in pixels.
QSize LabelPixelSize(const TLabel& label, double zoom);

// Paints the sheet with its top-left corner at the painter's origin, then
// the objects of `side` in label order (later ones over earlier ones), each
// at its pixel box and clipped to it and to the sheet. Selection frames are
// the editor's and are not drawn. A zoom that is not a positive number
// paints nothing.
void PaintLabel(QPainter& painter, const TLabel& label, double zoom, TSide side,
                const LabelPaintOptions& options = {});

// The label painted into a new image of the sheet's size; a null image when
// the sheet has no area at this zoom.
QImage RenderLabel(const TLabel& label, double zoom, TSide side, const LabelPaintOptions& options = {});
