#pragma once
// The geometry of selection frames, their eight handles and the ghost that
// a drag or resize shows: pure pixel arithmetic on the label panel, so the
// label window only has to feed it pointer positions.
#include "editor/editor_grid.h"

#include <QPoint>
#include <QRect>
#include <Qt>
#include <vector>

// Handle kinds, clockwise from the top middle.
enum HandleKind { hTop = 0, hTopRight, hRight, hBottomRight, hBottom, hBottomLeft, hLeft, hTopLeft };
constexpr int kHandleCount = 8;
constexpr int kHandleSize = 5;
// A pointer moving less than this in both directions after a press moves
// nothing: a click that wobbles is still a click.
constexpr int kDragDeadZone = 5;

// The 5 × 5 square of a handle, centred on a corner or an edge midpoint.
QRect HandleRect(const QRect& frame, int kind);
// The handle under `point`, or -1.
int HandleAt(const QRect& frame, QPoint point);
Qt::CursorShape HandleCursor(int kind);

// The rectangle a resize gives: the edges the handle controls follow the
// pointer offset (snapped when the grid says so), the opposite edges stay.
// Neither side becomes smaller than the grid step (one pixel without
// snapping), and no moved edge leaves a surface of `bounds`.
QRect ResizedRect(const QRect& start, int kind, QPoint delta, double zoom, QSize bounds,
                  const GridSettings& grid = EditorGrid());

// The offset that moves every frame of a multiple selection together: with
// Ctrl the move keeps to the axis the pointer went further along, and it is
// shortened so that the union of the frames stays on the surface.
QPoint ConfinedMoveOffset(const std::vector<QRect>& frames, QPoint delta, bool axisLock, QSize bounds);
// One frame's ghost after the offset, its left and top pulled to the grid
// on the axes that moved.
QRect MovedGhost(const QRect& frame, QPoint offset, double zoom, const GridSettings& grid = EditorGrid());

// "x:%5.1f, y:%5.1f, dx:%5.1f, dy:%5.1f [mm]" of a pixel rectangle.
QString CoordinatesText(int x, int y, int dx, int dy, double zoom);
