#include "model/text_tt_render.h"

#include "core/rounding.h"
#include "core/bitmap_routines.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

QFont MakeRenderFont(const TextTTStyle& style, double scale)
{
    QFont font(style.Font.Name);
    const int designHeight = RoundHalfEven(style.Font.Size * double(kFontDesignPixelsPerInch) / 72.0);
    font.setPixelSize(std::max(1, RoundHalfEven(designHeight * scale)));
    font.setBold(style.Font.Bold);
    font.setItalic(style.Font.Italic);
    font.setUnderline(style.Font.Underline);
    font.setStrikeOut(style.Font.StrikeOut);
    font.setKerning(false);
    // Printer output is 1 bit deep; grey edges would only turn into noise.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferOutline));
    if (style.CharWidth > 0) {
        const int wanted = RoundHalfEven(scale * style.CharWidth * 90.0 / 254.0);
        const int natural = QFontMetrics(font).averageCharWidth();
        if (wanted > 0 && natural > 0)
            font.setStretch(std::clamp(RoundHalfEven(100.0 * wanted / natural), 1, 4000));
    }
    return font;
}

QStringList BreakLines(const QStringList& lines, const QFont& font, int width, bool wordBreak)
{
    if (!wordBreak)
        return lines;
    const QFontMetrics fm(font);
    QStringList out;
    for (const QString& line : lines) {
        qsizetype start = 0;
        qsizetype i = start;
        bool emitted = false;
        while (i < line.size()) {
            if (fm.horizontalAdvance(line.mid(start, i - start + 1)) > width) {
                const qsizetype space = line.lastIndexOf(QLatin1Char(' '), i);
                if (space >= start) {
                    out.append(line.mid(start, space - start));
                    start = space + 1;
                } else {
                    // A word wider than the box keeps the character that overflowed.
                    out.append(line.mid(start, i - start + 1));
                    start = i + 1;
                }
                emitted = true;
                i = start;
                continue;
            }
            ++i;
        }
        if (start < line.size() || !emitted)
            out.append(line.mid(start));
    }
    return out;
}

bool NeedsRightToLeft(const QStringList& lines)
{
    for (const QString& line : lines)
        for (const QChar c : line) {
            const char16_t u = c.unicode();
            if ((u >= 0x0591 && u <= 0x05F4) || (u >= 0x0600 && u <= 0x06FF))
                return true;
        }
    return false;
}

namespace {

int LineWidth(const QFontMetrics& fm, const QString& line, bool perCharacter)
{
    if (!perCharacter)
        return fm.horizontalAdvance(line);
    int w = 0;
    for (const QChar c : line)
        w += fm.horizontalAdvance(c);
    return w;
}

void DrawLines(QPainter& painter, const QStringList& lines, const TextTTStyle& style, const QFont& font,
               int canvasWidth)
{
    const QFontMetrics fm(font);
    const QStringList drawn = BreakLines(lines, font, canvasWidth, style.WordBreak);
    const bool turned = style.CharOrientation != 0;
    const bool rtl = NeedsRightToLeft(lines);
    painter.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    painter.setFont(font);
    painter.setPen(style.Font.Color);

    // Turned characters hang off their reference point; this pulls them
    // back over the line they belong to.
    const int shiftX = turned ? -RoundHalfEven(0.75 * fm.height()) : 0;
    const int shiftY = turned ? fm.averageCharWidth() : 0;
    const int lineHeight = fm.height();

    for (qsizetype i = 0; i < drawn.size(); ++i) {
        const QString& line = drawn[i];
        const int w = LineWidth(fm, line, turned);
        int x = 0;
        if (style.Just == tjCenter)
            x = canvasWidth / 2 - w / 2;
        else if (style.Just == tjRight)
            x = canvasWidth - w;
        x += shiftX;
        const int top = int(i) * lineHeight + shiftY;
        if (!turned) {
            painter.drawText(QPoint(x, top + fm.ascent()), line);
            continue;
        }
        // Each character turns about the top-left corner of its cell.
        for (const QChar c : line) {
            painter.save();
            painter.translate(x, top);
            painter.rotate(-style.CharOrientation / 10.0);
            painter.drawText(QPoint(0, fm.ascent()), QString(c));
            painter.restore();
            x += fm.horizontalAdvance(c);
        }
    }
}

}  // namespace

QImage RenderTextTT(const QStringList& lines, const TextTTStyle& style, QSize size, double scale,
                    RenderMode mode)
{
    const int w = std::max(1, size.width());
    const int h = std::max(1, size.height());
    const QFont font = MakeRenderFont(style, scale);
    if (mode == RenderMode::Printer) {
        // The 1-bit conversion reads ARGB32; painting straight into it
        // saves a pass over the canvas.
        QImage canvas(w, h, QImage::Format_ARGB32);
        canvas.fill(Qt::white);
        {
            QPainter painter(&canvas);
            DrawLines(painter, lines, style, font, w);
        }
        QImage mono = MakeMonochrome(canvas);
        if (style.Reversed)
            mono.invertPixels();
        return mono;
    }
    QImage canvas(w, h, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        DrawLines(painter, lines, style, font, w);
    }
    if (!style.Reversed)
        canvas.invertPixels();
    return canvas;
}
