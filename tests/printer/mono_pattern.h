#pragma once
// Builds small 1-bit pictures from rows of text: '#' black, anything else white.
#include "core/bitmap_routines.h"

#include <QImage>
#include <QString>
#include <QStringList>

inline QImage MonoPattern(const QStringList& rows)
{
    const int w = rows.isEmpty() ? 0 : int(rows.first().size());
    QImage img(w, int(rows.size()), QImage::Format_Mono);
    img.setColorTable(MakeMonochromePalette());
    img.fill(1);
    for (int y = 0; y < rows.size(); ++y)
        for (int x = 0; x < w; ++x)
            if (rows[y][x] == QLatin1Char('#'))
                img.setPixel(x, y, 0);
    return img;
}

inline QStringList PatternOf(const QImage& img)
{
    QStringList rows;
    for (int y = 0; y < img.height(); ++y) {
        QString row;
        for (int x = 0; x < img.width(); ++x)
            row += (img.pixel(x, y) & 0xFFFFFF) == 0 ? QLatin1Char('#') : QLatin1Char('.');
        rows << row;
    }
    return rows;
}

inline QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}
