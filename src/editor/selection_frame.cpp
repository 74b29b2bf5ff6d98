#include "editor/selection_frame.h"


#include <QString>
#include <algorithm>
#include <cstdlib>

QRect HandleRect(const QRect& frame, int kind)
{
    const int l = frame.left(), t = frame.top();
    const int cx = l + frame.width() / 2, r = l + frame.width() - 1;
    const int cy = t + frame.height() / 2, b = t + frame.height() - 1;
    static constexpr int kColumn[kHandleCount] = {1, 2, 2, 2, 1, 0, 0, 0};
    static constexpr int kRow[kHandleCount] = {0, 0, 1, 2, 2, 2, 1, 0};
    const int xs[3] = {l, cx, r}, ys[3] = {t, cy, b};
    const int x = xs[kColumn[kind]], y = ys[kRow[kind]];
    return QRect(x - kHandleSize / 2, y - kHandleSize / 2, kHandleSize, kHandleSize);
}

int HandleAt(const QRect& frame, QPoint point)
{
    for (int kind = 0; kind < kHandleCount; ++kind)
        if (HandleRect(frame, kind).contains(point))
            return kind;
    return -1;
}

Qt::CursorShape HandleCursor(int kind)
{
    static constexpr Qt::CursorShape kCursors[kHandleCount] = {
        Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor, Qt::SizeFDiagCursor,
        Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor, Qt::SizeFDiagCursor};
    return kind >= 0 && kind < kHandleCount ? kCursors[kind] : Qt::ArrowCursor;
}

QRect ResizedRect(const QRect& start, int kind, QPoint delta, double zoom, QSize bounds, const GridSettings& grid)
{
    const int gx = grid.snap ? GridPixelStep(grid.stepX, zoom) : 1;
    const int gy = grid.snap ? GridPixelStep(grid.stepY, zoom) : 1;
    const int startRight = start.left() + start.width(), startBottom = start.top() + start.height();
    int left = start.left(), top = start.top(), width = start.width(), height = start.height();
    const bool movesTop = kind == hTop || kind == hTopRight || kind == hTopLeft;
    const bool movesBottom = kind == hBottomRight || kind == hBottom || kind == hBottomLeft;
    const bool movesRight = kind == hTopRight || kind == hRight || kind == hBottomRight;
    const bool movesLeft = kind == hBottomLeft || kind == hLeft || kind == hTopLeft;
    if (movesTop) {
        top = std::clamp(SnapY(start.top() + delta.y(), zoom, grid), 0, startBottom - gy);
        height = startBottom - top;
    }
    if (movesBottom)
        height = std::clamp(SnapY(startBottom + delta.y(), zoom, grid), start.top() + gy, bounds.height()) - start.top();
    if (movesRight)
        width = std::clamp(SnapX(startRight + delta.x(), zoom, grid), start.left() + gx, bounds.width()) - start.left();
    if (movesLeft) {
        left = std::clamp(SnapX(start.left() + delta.x(), zoom, grid), 0, startRight - gx);
        width = startRight - left;
    }
    return QRect(left, top, width, height);
}

QPoint ConfinedMoveOffset(const std::vector<QRect>& frames, QPoint delta, bool axisLock, QSize bounds)
{
    int dx = delta.x(), dy = delta.y();
    if (axisLock) {
        if (std::abs(dy) < std::abs(dx))
            dy = 0;
        else
            dx = 0;
    }
    if (frames.empty())
        return {dx, dy};
    int left = frames[0].left(), top = frames[0].top();
    int right = left + frames[0].width(), bottom = top + frames[0].height();
    for (const QRect& f : frames) {
        left = std::min(left, f.left());
        top = std::min(top, f.top());
        right = std::max(right, f.left() + f.width());
        bottom = std::max(bottom, f.top() + f.height());
    }
    // A selection larger than the surface cannot be kept inside; it then
    // stays where it is on that axis rather than jumping.
    dx = right - left > bounds.width() ? 0 : std::clamp(dx, -left, bounds.width() - right);
    dy = bottom - top > bounds.height() ? 0 : std::clamp(dy, -top, bounds.height() - bottom);
    return {dx, dy};
}

QRect MovedGhost(const QRect& frame, QPoint offset, double zoom, const GridSettings& grid)
{
    const int left = offset.x() != 0 ? SnapX(frame.left() + offset.x(), zoom, grid) : frame.left();
    const int top = offset.y() != 0 ? SnapY(frame.top() + offset.y(), zoom, grid) : frame.top();
    return QRect(left, top, frame.width(), frame.height());
}

QString CoordinatesText(int x, int y, int dx, int dy, double zoom)
{
    const double k = 8.0 * zoom;
    return QString::asprintf("x:%5.1f, y:%5.1f, dx:%5.1f, dy:%5.1f [mm]", x / k, y / k, dx / k, dy / k);
}
