#pragma once
// The grid of the label windows: shown as dots and, when snapping is on,
// the positions objects and rubber bands are pulled to. One setting for
// every window of the process, kept in the Grid section of the settings.
#include <QSize>

class QPainter;
class QColor;
class TIniFile;

struct GridSettings {
    bool visible = false;
    bool snap = false;
    int stepX = 16;  // 1/8 mm: 16 = 2 mm
    int stepY = 16;
};

GridSettings& EditorGrid();
void ReadGridSettings(const TIniFile& ini, GridSettings& grid);
bool WriteGridSettings(TIniFile& ini, const GridSettings& grid);

// The step in pixels at a zoom: the grid step is in dots of 8 per mm,
// which is one pixel each at zoom 1.
int GridPixelStep(int step, double zoom);
// The nearest grid line; exactly half a step rounds down, so that a right
// edge dragged halfway stays where it was. Identity when snapping is off.
int SnapToGrid(int pixel, int step, double zoom, const GridSettings& grid);
inline int SnapX(int pixel, double zoom, const GridSettings& grid = EditorGrid())
{
    return SnapToGrid(pixel, grid.stepX, zoom, grid);
}
inline int SnapY(int pixel, double zoom, const GridSettings& grid = EditorGrid())
{
    return SnapToGrid(pixel, grid.stepY, zoom, grid);
}

// One dot at every inner grid crossing of a surface of `size`; nothing when
// the grid is hidden.
void DrawGrid(QPainter& painter, const QColor& color, QSize size, double zoom,
              const GridSettings& grid = EditorGrid());
