#include "model/printer_font.h"

#include "core/rounding.h"
#include "core/catalogue.h"
#include "model/plain_advances.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <algorithm>
#include <vector>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

constexpr char kArial[] = "Arial";
constexpr char kCourier[] = "Courier New";
constexpr char kTimes[] = "Times New Roman";
constexpr int kMaxScreenPoints = 1000;
constexpr int kMaxFontPixels = 4000;
constexpr int kMaxSpacingPixels = 4000;
// Texts a font shapes before it works out which characters need no shaping.
constexpr int kShapedBeforePlainTable = 200;

// The face that stands in for the bitmap face on this system.
constexpr char kBitmapFontStandIn[] = "Liberation Mono";

// One cell of the font table. `computed` cells are worked out from the
// point size in code; `asOther` cells take the column of the other models.
struct FontCell {
    bool asOther = false;
    bool computed = false;
    double height = 0, width = 0;
    const char* face = kBitmapFontFace;
    int weight = 400;
    bool fixed = true;
};

constexpr FontCell Fixed(double h, double w) { return FontCell{false, false, h, w, kBitmapFontFace, 400, true}; }
constexpr FontCell Face(double h, double w, const char* face, bool fixed)
{
    return FontCell{false, false, h, w, face, 400, fixed};
}
constexpr FontCell kAsOther{true, false, 0, 0, kBitmapFontFace, 400, true};
constexpr FontCell kComputed{false, true, 0, 0, kBitmapFontFace, 400, true};

using FontColumn = std::array<FontCell, kPrinterFontCount>;

constexpr FontColumn kOtherModels = {
    Fixed(-7, 6), Fixed(-13, 9), Fixed(-18, 12), Fixed(-27, 16), Fixed(-36, 21), Fixed(-52, 21), Fixed(-64, 36),
    kComputed, kComputed, kComputed, kComputed,
    Fixed(-64, 36), Fixed(-64, 36), Fixed(-64, 36), Fixed(-64, 36), Fixed(-64, 36),
};

constexpr FontColumn kEplModels = {
    kAsOther, Fixed(-8, 13), Fixed(-12, 16), Fixed(-16, 18), Fixed(-18, 21), Fixed(-40, 47), kAsOther,
    kAsOther, kAsOther, kAsOther, kAsOther,
    kAsOther, kAsOther, kAsOther, kAsOther, kAsOther,
};

constexpr FontColumn kZplModel = {
    kComputed, kComputed, kComputed, kComputed, Fixed(-26, 26), Fixed(-26, 21), Fixed(-55, 64),
    Face(-28, 25, kBitmapFontFace, false), Face(-12, 9, kBitmapFontFace, false), kAsOther, Face(-15, 8, kArial, false),
    Fixed(-25, 17), Fixed(-26, 18), Fixed(-29, 22), Fixed(-34, 28), Fixed(-44, 36),
};

// Labels with a resolution code: the 290-dpi cells scaled by 200 / 290
// whatever the resolution. The last font keeps its unscaled size.
constexpr double kDpiScale = 200.0 / 290.0;
constexpr FontColumn kDpiLabels = {
    Fixed(-10, 8), Fixed(-18, 13), Fixed(-27, 17), Fixed(-39, 23), Fixed(-52, 30), Fixed(-75, 30), Fixed(-92, 52),
    kAsOther, kAsOther, kAsOther, kAsOther,
    Fixed(-92, 52), Fixed(-92, 52), Fixed(-92, 52), Fixed(-92, 52), Fixed(-92 / kDpiScale, 52 / kDpiScale),
};

int R(double v) { return RoundHalfEven(v); }

// The face names as shared strings: a font is looked up for every text
// measured, and a name built anew each time costs an allocation.
QString FaceName(const char* face)
{
    static const QString arial = QString::fromLatin1(kArial), courier = QString::fromLatin1(kCourier),
                         times = QString::fromLatin1(kTimes), bitmap = QString::fromLatin1(kBitmapFontFace);
    if (face == kArial)
        return arial;
    if (face == kCourier)
        return courier;
    if (face == kTimes)
        return times;
    if (face == kBitmapFontFace)
        return bitmap;
    return QString::fromLatin1(face);
}

ScreenFontSpec FromCell(const FontCell& c, double scale)
{
    ScreenFontSpec s;
    s.face = FaceName(c.face);
    s.height = R(c.height * scale);
    s.width = R(c.width * scale);
    s.weight = c.weight;
    s.fixedPitch = c.fixed;
    return s;
}

ScreenFontSpec ScalableOther(int font, int size, const PrinterFontContext& ctx)
{
    ScreenFontSpec s;
    s.face = FaceName(kArial);
    s.height = -R(size * ctx.zoom * 200.0 / 72.0);
    if (font == pfSerif) {
        if (IsNewCitizen(ctx.printerType)) {
            s.weight = 700;
        } else {
            s.face = FaceName(kTimes);
            s.height = R(size * 200.0 / 110.0 * ctx.factorX);
        }
    }
    return s;
}

ScreenFontSpec ZplComputed(int font, int size)
{
    ScreenFontSpec s;
    s.face = FaceName(kBitmapFontFace);
    s.fixedPitch = true;
    switch (font) {
    case 0:
        s.height = -R(size * 0.75);
        s.width = R(size / 15.0 * 12 * 0.75);
        break;
    case 1:
        s.face = FaceName(kCourier);
        s.height = -R(size * 0.75);
        s.width = R(size * 5.0 / 9.0);
        break;
    case 2:
        s.face = FaceName(kCourier);
        s.weight = 700;
        s.height = -R(size);
        s.width = R(size);
        break;
    default:
        s.height = -R(size * 1.1);
        s.width = R(size * 1.1);
        break;
    }
    return s;
}

// The pixel size that gives a face the wanted cell height.
int PixelSizeForCell(QFont font, int cellHeight)
{
    font.setPixelSize(cellHeight);
    const int actual = QFontMetrics(font).height();
    return actual > 0 ? std::max(1, R(double(cellHeight) * cellHeight / actual)) : cellHeight;
}

} // namespace

ScreenFontSpec ScreenFontFor(int font, int size, int orientation, const PrinterFontContext& ctx)
{
    // A damaged file may carry any size; the screen never needs more.
    size = std::clamp(size, 0, kMaxScreenPoints);
    if (font < 0 || font >= kPrinterFontCount)
        font = pfSansSerif;
    const FontColumn* column = &kOtherModels;
    double scale = 1.0;
    if (IsZpl(ctx.printerType)) {
        column = &kZplModel;
    } else if (IsEpl(ctx.printerType)) {
        column = &kEplModels;
    } else if (ctx.labelDpi != 0) {
        column = &kDpiLabels;
        scale = kDpiScale;
    }
    const FontCell* cell = &(*column)[font];
    if (cell->asOther) {
        column = &kOtherModels;
        cell = &kOtherModels[font];
        scale = 1.0;
    }

    ScreenFontSpec s;
    if (cell->computed && column != &kZplModel) {
        // These sizes already carry the zoom.
        s = ScalableOther(font, size, ctx);
    } else {
        s = cell->computed ? ZplComputed(font, size) : FromCell(*cell, scale);
        // Every other size is zoomed here, so that the measured box (divided
        // by the zoom) stays the same at every zoom.
        s.height = R(s.height * ctx.zoom);
        s.width = R(s.width * ctx.zoom);
    }
    static constexpr int kEscapement[] = {0, 0, 270, 180, 90};
    s.escapement = (orientation >= 1 && orientation <= 4) ? kEscapement[orientation] : 0;
    return s;
}

void InstallPrinterFontSubstitution()
{
    static const bool done = [] {
        QFont::insertSubstitution(QString::fromLatin1(kBitmapFontFace), QString::fromLatin1(kBitmapFontStandIn));
        QFont::insertSubstitution(QString::fromLatin1(kBitmapFontFace), QStringLiteral("DejaVu Sans Mono"));
        return true;
    }();
    (void)done;
}

QFont MakeScreenFont(const ScreenFontSpec& fontSpec, int extraSpacingPx)
{
    InstallPrinterFontSubstitution();
    QFont f(fontSpec.face);
    f.setStyleStrategy(QFont::PreferOutline);
    if (fontSpec.fixedPitch) {
        f.setFixedPitch(true);
        f.setStyleHint(QFont::TypeWriter);
    }
    f.setWeight(fontSpec.weight >= 700 ? QFont::Bold : QFont::Normal);
    const int h = std::clamp(std::abs(fontSpec.height), 1, kMaxFontPixels);
    if (fontSpec.height > 0)
        f.setPixelSize(PixelSizeForCell(f, h));
    else
        f.setPixelSize(h);
    if (fontSpec.width > 0) {
        const int natural = QFontMetrics(f).averageCharWidth();
        if (natural > 0)
            f.setStretch(std::clamp(R(100.0 * std::min(fontSpec.width, kMaxFontPixels) / natural), 1, 4000));
    }
    if (extraSpacingPx != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, std::clamp(extraSpacingPx, -kMaxSpacingPixels, kMaxSpacingPixels));
    return f;
}

TextExtent MeasureText(const QString& text, const ScreenFontSpec& fontSpec, int extraSpacingPx)
{
    // Building a font and loading its engine costs far more than measuring
    // with it, and a print of many records measures every text of every
    // record in the same few fonts: keep their metrics (only the user-
    // interface thread measures).
    struct Key {
        int height, width, weight, spacing;
        bool fixedPitch;
        QString face;  // last: the numbers tell most fonts apart sooner
        bool operator==(const Key&) const = default;
    };
    // The last texts measured, a slot per hash: printing measures a value
    // when a record sets it and again when the job sends it, and a print
    // of many records sets new values all the time, which a slot takes
    // over without a table to grow or empty.
    struct Width {
        QString text;
        int width = -1;
    };
    struct Entry {
        Key key;
        QFont font;
        QFontMetrics metrics;
        std::array<Width, 256> widths;
        // Built once the font has measured enough texts to be worth it: a
        // single label measures a handful and never needs it.
        std::unique_ptr<PlainAdvances> plain;
        int shaped = 0;
    };
    // Never destroyed: the fonts must not outlive the application object.
    static auto& cache = *new std::vector<Entry>;
    const Key key{fontSpec.height, fontSpec.width, fontSpec.weight, extraSpacingPx, fontSpec.fixedPitch, fontSpec.face};
    auto it = std::find_if(cache.begin(), cache.end(), [&](const Entry& e) { return e.key == key; });
    if (it == cache.end()) {
        if (cache.size() >= 32)
            cache.erase(cache.begin());
        const QFont font = MakeScreenFont(fontSpec, extraSpacingPx);
        cache.push_back(Entry{key, font, QFontMetrics(font), {}, nullptr, 0});
        it = cache.end() - 1;
    }
    if (it->plain) {
        if (const std::optional<int> width = it->plain->Width(text))
            return TextExtent{*width, it->metrics.height()};
    }
    Width& slot = it->widths[qHash(text) % it->widths.size()];
    if (slot.width < 0 || slot.text != text) {
        slot = Width{text, it->metrics.horizontalAdvance(text)};
        if (!it->plain && ++it->shaped >= kShapedBeforePlainTable)
            it->plain = std::make_unique<PlainAdvances>(it->font);
    }
    return TextExtent{slot.width, it->metrics.height()};
}

QImage RenderPrinterText(const QString& text, const ScreenFontSpec& fontSpec, int extraSpacingPx,
                         int orientation, const QColor& color, QSize size)
{
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(MakeScreenFont(fontSpec, extraSpacingPx));
    p.setPen(color);
    const int w = image.width(), h = image.height();
    switch (orientation) {
    case 2: p.translate(w, 0); p.rotate(90); break;
    case 3: p.translate(w, h); p.rotate(180); break;
    case 4: p.translate(0, h); p.rotate(270); break;
    default: break;
    }
    p.drawText(QPoint(0, p.fontMetrics().ascent()), text);
    p.end();
    return image;
}
