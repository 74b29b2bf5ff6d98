#pragma once
// The pictures of printer-font texts as the editing surface draws them
// (inverted, to be combined by exclusive-or), kept between paints: a busy
// label at a large zoom spends nearly all its painting time drawing glyphs,
// and a repaint after an edit or during a drag draws the same texts again.
// The pictures kept take at most 64 MiB; the least recently used go first.
#include "model/printer_font.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

QImage InvertedPrinterText(const QString& text, const ScreenFontSpec& fontSpec, int extraSpacingPx,
                           int orientation, const QColor& color, QSize size);
