#pragma once
// Layout and rendering of a TrueType text: the lines inside a box, broken
// at spaces when asked, aligned, with characters turned on their own, drawn
// either for the screen (colour, combined later by exclusive-or) or for the
// printer (1 bit per pixel).
#include "model/just.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>

struct TtFont {
    QString Name = QStringLiteral("Arial");
    int32_t Size = 12;  // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    int32_t Charset = 238;
    QColor Color = Qt::black;

    bool operator==(const TtFont&) const = default;
};

struct TextTTStyle {
    TtFont Font;
    TJust Just = tjLeft;
    int32_t CharWidth = 0;        // tenths of a millimetre; 0 = natural width
    bool WordBreak = false;
    int32_t CharOrientation = 0;  // tenths of a degree, counter-clockwise
    bool Reversed = false;
};

enum class RenderMode { Screen, Printer };

// Font sizes were chosen on a 96-pixel-per-inch screen; the scale factor
// (pixels per such screen pixel) brings them to the target resolution.
constexpr int kFontDesignPixelsPerInch = 96;

// The font for scale `scale` (pixels per design pixel).
QFont MakeRenderFont(const TextTTStyle& style, double scale);

// The lines as they are drawn into a canvas `width` pixels wide: without
// WordBreak the given lines; with it each line is rebuilt character by
// character and cut at the last space once it grows wider than the canvas,
// or after the overflowing character when it holds no space.
QStringList BreakLines(const QStringList& lines, const QFont& font, int width, bool wordBreak);

// True when the text holds Hebrew or Arabic letters (read right to left).
bool NeedsRightToLeft(const QStringList& lines);

// Renders the lines into a canvas of `size` pixels. Printer mode gives a
// 1-bit image (palette: 0 black, 1 white) with the text black on white,
// inverted when Reversed. Screen mode gives a colour image in the font's
// colour on white, inverted when NOT Reversed, ready to be combined with
// the label by exclusive-or.
QImage RenderTextTT(const QStringList& lines, const TextTTStyle& style, QSize size, double scale,
                    RenderMode mode);
