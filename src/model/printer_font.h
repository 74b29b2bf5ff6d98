#pragma once
// Screen emulation of the printers' resident fonts: which screen face,
// cell height and average width stand for a printer font on the label's
// printer model, and how a text in that font is measured and drawn.
#include <QFont>
#include <QImage>
#include <QString>
#include <cstdint>

// Printer fonts: 0..6 bitmap fonts, 7 sans serif and 8 serif scalable,
// 9 a scalable TrueType font, 10..15 further printer fonts.
enum TPrinterFonts : uint8_t {
    pf0, pf1, pf2, pf3, pf4, pf5, pf6,
    pfSansSerif, pfSerif, pfTrueType,
    pf10, pf11, pf12, pf13, pf14, pf15,
};
constexpr int kPrinterFontCount = 16;

// The monospaced face that imitates the printers' bitmap fonts; a font
// substitution onto an installed monospace face.
inline constexpr char kBitmapFontFace[] = "Nvx-cit";

// What the label contributes to the choice of screen font.
struct PrinterFontContext {
    int printerType = 0;    // catalogue index
    uint8_t labelDpi = 0;   // the label's resolution code (0: none)
    double factorX = 1.0;   // HPixelSize × dpi / 105 × zoom
    double zoom = 1.0;
};

struct ScreenFontSpec {
    QString face;
    int height = 0;         // < 0: character height in pixels; > 0: cell height
    int width = 0;          // average character width in pixels; 0: the face's own
    int weight = 400;
    bool fixedPitch = false;
    int escapement = 0;     // counter-clockwise, in degrees
};

ScreenFontSpec ScreenFontFor(int font, int size, int orientation, const PrinterFontContext& ctx);

// A QFont with that face and size (escapement aside, which the painter applies).
QFont MakeScreenFont(const ScreenFontSpec& fontSpec, int extraSpacingPx = 0);

// Registers the substitution of the bitmap face; called before any font is
// built and safe to call again.
void InstallPrinterFontSubstitution();

struct TextExtent {
    int width = 0;
    int height = 0;
};
// Text extent in pixels, unrotated, with `extraSpacingPx` after every character.
TextExtent MeasureText(const QString& text, const ScreenFontSpec& fontSpec, int extraSpacingPx);

// Draws `text` into a white image of the given size, starting at the corner
// that matches the orientation (1 top-left, 2 top-right, 3 bottom-right,
// 4 bottom-left) and turned by it.
QImage RenderPrinterText(const QString& text, const ScreenFontSpec& fontSpec, int extraSpacingPx,
                         int orientation, const QColor& color, QSize size);
