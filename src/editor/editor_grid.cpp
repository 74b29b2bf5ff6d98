#include "editor/editor_grid.h"

#include "core/ini_file.h"
#include "core/rounding.h"

#include <QPainter>
#include <vector>

GridSettings& EditorGrid()
{
    static GridSettings grid;
    return grid;
}

void ReadGridSettings(const TIniFile& ini, GridSettings& grid)
{
    const QString section = QStringLiteral("Grid");
    grid.visible = ini.ReadBool(section, QStringLiteral("Visible"), false);
    grid.snap = ini.ReadBool(section, QStringLiteral("SnapToGrid"), false);
    // A step below one dot would make every pixel a grid line and the
    // dot loop endless; the grid dialog never writes one.
    grid.stepX = std::max(1, ini.ReadInteger(section, QStringLiteral("SizeX"), 16));
    grid.stepY = std::max(1, ini.ReadInteger(section, QStringLiteral("SizeY"), 16));
}

bool WriteGridSettings(TIniFile& ini, const GridSettings& grid)
{
    const QString section = QStringLiteral("Grid");
    return ini.WriteValues({
        {section, QStringLiteral("Visible"), grid.visible ? QStringLiteral("1") : QStringLiteral("0")},
        {section, QStringLiteral("SnapToGrid"), grid.snap ? QStringLiteral("1") : QStringLiteral("0")},
        {section, QStringLiteral("SizeX"), QString::number(grid.stepX)},
        {section, QStringLiteral("SizeY"), QString::number(grid.stepY)},
    });
}

int GridPixelStep(int step, double zoom)
{
    return std::max(1, RoundHalfEven(step * zoom));
}

int SnapToGrid(int pixel, int step, double zoom, const GridSettings& grid)
{
    if (!grid.snap)
        return pixel;
    const int s = GridPixelStep(step, zoom);
    const int base = s * (pixel / s);
    return pixel % s > s / 2 ? base + s : base;
}

void DrawGrid(QPainter& painter, const QColor& color, QSize size, double zoom, const GridSettings& grid)
{
    if (!grid.visible)
        return;
    const int sx = GridPixelStep(grid.stepX, zoom);
    const int sy = GridPixelStep(grid.stepY, zoom);
    std::vector<QPoint> dots;
    dots.reserve(size_t(size.width() / sx) * size_t(size.height() / sy));
    for (int x = sx; x <= size.width(); x += sx)
        for (int y = sy; y <= size.height(); y += sy)
            dots.emplace_back(x, y);
    painter.save();
    painter.setPen(color);
    painter.drawPoints(dots.data(), int(dots.size()));
    painter.restore();
}
