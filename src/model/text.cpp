// Values are joined from several pieces for every label of a print: joined
// in one step, they take one allocation instead of one per piece.
#define QT_USE_QSTRINGBUILDER
#include "model/text.h"

#include "core/code_page.h"
#include "core/prompter.h"
#include "core/rounding.h"
#include "model/binary_stream.h"
#include "model/date_format.h"
#include "model/label.h"
#include "model/printer_text_cache.h"
#include "model/xml_values.h"
#include "settings/lang_resource.h"

#include <QPainter>
#include <algorithm>

namespace {

// A field length beyond any printable line (a damaged file, say) must not
// make the program build a gigantic text.
constexpr int kMaxJustifiedLength = 4096;

constexpr double kPixelsToTenthMm = 1.25;
// The screen shows at most this gap; a damaged file may hold any number.
constexpr int32_t kMaxScreenGap = 1000;  // 8 pixels per millimetre at zoom 1

QString TrimBlanks(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= u' ')
        ++b;
    while (e > b && s.at(e - 1).unicode() <= u' ')
        --e;
    return s.mid(b, e - b);
}

} // namespace

QString JustifyText(const QString& value, TJust just, int length)
{
    if (just != tjLeft && just != tjCenter && just != tjRight)
        return value;
    const QString t = TrimBlanks(value);
    const qsizetype padding = std::min(length, kMaxJustifiedLength) - t.size();
    if (padding <= 0)
        return t;
    switch (just) {
    case tjLeft: return t + QString(padding, u' ');
    case tjRight: return QString(padding, u' ') + t;
    default: return QString(padding / 2, u' ') + t + QString(padding - padding / 2, u' ');
    }
}

TText::TText(TLabel* label, uint8_t type) : TThermalObject(label, type) {}

int TText::PrinterType() const
{
    return m_label ? m_label->PrinterType() : 0;
}

ScreenFontSpec TText::ScreenFont(double zoom) const
{
    PrinterFontContext ctx;
    ctx.printerType = PrinterType();
    ctx.labelDpi = m_label ? m_label->DPI : 0;
    const int dpi = m_label ? m_label->Dpi() : 203;
    const int hPixel = m_label ? m_label->HPixelSize : 1;
    ctx.factorX = hPixel * dpi / 105.0 * zoom;
    ctx.zoom = zoom;
    return ScreenFontFor(Font, Size, Orientation, ctx);
}

int TText::ScreenGapPixels(double zoom) const
{
    return RoundHalfEven(std::clamp(Gap, -kMaxScreenGap, kMaxScreenGap) * zoom * 2);
}

void TText::SetText(const QString& value)
{
    if (IsDate) {
        const DateFormatResult r = FormatDateWithOffset(DateFormat, DateOffsetKind, DateOffset, DateClockNow());
        if (r.ok) {
            Date = r.date;
            Text = r.text;
        } else {
            CurrentPrompter().message(ErrorCaption(), QStringLiteral("Błąd podczas formatowania daty!"));
            Text = DateFormat;
        }
    } else {
        Text = value;
    }
    Text = JustifyText(Text, Justification, TextLength);

    MeasuredBox inputs = MeasureInputs();
    if (!(inputs == m_measured)) {
        MeasureBox(inputs.width, inputs.height);
        m_measured = std::move(inputs);
    }
    int w = m_measured.width, h = m_measured.height;
    if (Orientation == 2 || Orientation == 4)
        std::swap(w, h);
    SetBoundsMM(LeftMM, TopMM, w, h);
    NotifyClients();
}

TText::MeasuredBox TText::MeasureInputs() const
{
    MeasuredBox in;
    in.text = Text;
    in.font = Font;
    in.size = Size;
    in.orientation = Orientation;
    in.gap = Gap;
    if (m_label) {
        in.printerType = m_label->PrinterType();
        in.labelDpi = m_label->DPI;
        in.dpi = m_label->Dpi();
        in.hPixel = m_label->HPixelSize;
    }
    return in;
}

void TText::MeasureBox(int& w, int& h) const
{
    // The box is label data: measured at zoom 1, so it does not depend on
    // how the label happens to be viewed.
    const ScreenFontSpec fontSpec = ScreenFont(1.0);
    const int gapPx = ScreenGapPixels(1.0);
    const TextExtent ext = MeasureText(Text, fontSpec, gapPx);
    w = RoundHalfEven(ext.width * kPixelsToTenthMm) - gapPx;
    h = RoundHalfEven(ext.height * kPixelsToTenthMm);
    // An empty text (or one eaten up by a negative gap) keeps the size of
    // one space rather than a zero or negative box.
    if (w <= 0 || h <= 0) {
        const TextExtent space = MeasureText(QStringLiteral(" "), fontSpec, gapPx);
        if (w <= 0)
            w = RoundHalfEven(space.width * kPixelsToTenthMm);
        if (h <= 0)
            h = RoundHalfEven(space.height * kPixelsToTenthMm);
    }
    // A negative gap can still leave nothing; the box then takes its
    // smallest size.
    w = std::max(w, 0);
    h = std::max(h, 0);
}

void TText::AssignTextPart(const TThermalObject& other)
{
    AssignBase(other);
    if (const auto* t = dynamic_cast<const TText*>(&other)) {
        Gap = t->Gap;
        SlashZero = t->SlashZero;
        Font = t->Font;
        Size = t->Size;
        Justification = t->Justification;
        DotSizeX = t->DotSizeX;
        DotSizeY = t->DotSizeY;
    }
    IsNumerator = other.IsNumerator;
}

void TText::CopyIdentityInto(TText& copy) const
{
    copy.Text = Text;
    copy.Field = Field;
    copy.Date = Date;
    copy.SetBoundsMM(LeftMM, TopMM, WidthMM, HeightMM);
    CopyIdentityTo(copy);
}

void TText::AssignFrom(const TThermalObject& other)
{
    AssignTextPart(other);
    SetText(other.GetText());
}

// ---- label files ---------------------------------------------------------

void TText::ReadTextPartXml(const pugi::xml_node& e)
{
    xmlv::ReadString(e, "Text", Text);
    uint8_t font = Font;
    xmlv::ReadByte(e, "Font", font);
    Font = TPrinterFonts(std::min<int>(font, kPrinterFontCount - 1));
    xmlv::ReadBool(e, "IsCounter", IsNumerator);
    xmlv::ReadInt(e, "Gap", Gap);
    xmlv::ReadInt(e, "Size", Size);
    xmlv::ReadBool(e, "SlashZero", SlashZero);
    uint8_t just = Justification;
    xmlv::ReadByte(e, "Justification", just);
    Justification = TJust(std::min<int>(just, tjNone));
}

void TText::WriteTextPartXml(pugi::xml_node& e) const
{
    xmlv::WriteString(e, "Text", Text);
    xmlv::WriteInt(e, "Font", Font);
    xmlv::WriteBool(e, "IsCounter", IsNumerator);
    xmlv::WriteInt(e, "Gap", Gap);
    xmlv::WriteInt(e, "Size", Size);
    xmlv::WriteBool(e, "SlashZero", SlashZero);
    xmlv::WriteInt(e, "Justification", Justification);
}

void TText::ReadXml(const pugi::xml_node& element)
{
    ReadXmlBase(element);
    ReadTextPartXml(element);
}

void TText::WriteXml(pugi::xml_node& element) const
{
    WriteXmlBase(element);
    WriteTextPartXml(element);
}

namespace {

// Version 1.29 and later store the value as UTF-16.
constexpr int kWideTextVersion = 128;
constexpr int kJustificationVersion = 126;

QString ReadWideString(BinaryReader& in)
{
    const int32_t bytes = in.int32();
    if (bytes < 0 || bytes % 2 != 0)
        throw TagoraError(QStringLiteral("Niewłaściwa długość tekstu w pliku etykiety."));
    const QByteArray raw = in.bytes(bytes);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(raw.constData()), raw.size() / 2);
}

void WriteWideString(BinaryWriter& out, const QString& s)
{
    QByteArray raw;
    raw.reserve(s.size() * 2);
    for (QChar c : s) {
        raw.append(char(c.unicode() & 0xFF));
        raw.append(char(c.unicode() >> 8));
    }
    out.int32(int32_t(raw.size()));
    out.bytes(raw);
}

} // namespace

void TText::ReadTextPartBinary(BinaryReader& in, int version)
{
    const qsizetype valueAt = in.pos();
    Text = version <= kWideTextVersion ? in.string() : ReadWideString(in);
    in.markValue(valueAt);
    Font = TPrinterFonts(std::min<int>(in.byte(), kPrinterFontCount - 1));
    IsNumerator = in.boolean();
    Gap = in.int32();
    Size = in.int32();
    DotSizeX = in.byte();
    DotSizeY = in.byte();
    SlashZero = in.boolean();
    if (version > kJustificationVersion)
        Justification = TJust(std::min<int>(in.byte(), tjNone));
}

void TText::WriteTextPartBinary(BinaryWriter& out, int version) const
{
    const qsizetype valueAt = out.size();
    if (version <= kWideTextVersion)
        out.string(Text);
    else
        WriteWideString(out, Text);
    out.markValue(valueAt);
    out.byte(Font);
    out.boolean(IsNumerator);
    out.int32(Gap);
    out.int32(Size);
    out.byte(DotSizeX);
    out.byte(DotSizeY);
    out.boolean(SlashZero);
    if (version > kJustificationVersion)
        out.byte(Justification);
}

void TText::ReadTextPartOld(BinaryReader& in)
{
    Text = in.shortString();
    Font = TPrinterFonts(std::min<int>(in.byte(), kPrinterFontCount - 1));
    IsNumerator = in.boolean();
    Size = in.int16();
    DotSizeX = in.byte();
    DotSizeY = in.byte();
    SlashZero = in.boolean();
}

void TText::ReadBinary(BinaryReader& in, int version)
{
    ReadBinaryBase(in, version);
    ReadTextPartBinary(in, version);
}

void TText::WriteBinary(BinaryWriter& out, int version) const
{
    WriteBinaryBase(out, version);
    WriteTextPartBinary(out, version);
}

void TText::ReadOldBinary(BinaryReader& in)
{
    ReadOldBinaryBase(in);
    ReadTextPartOld(in);
}

// ---- screen ----------------------------------------------------------------

void TText::paint(QPainter& painter, double zoom) const
{
    if (zoom <= 0)
        zoom = 1.0;
    const QSize size(TenthMmToPixels(WidthMM, zoom), TenthMmToPixels(HeightMM, zoom));
    // Inverted and xor-ed: the text shows in its colour on white, and
    // overlapping objects invert each other.
    const QImage image = InvertedPrinterText(Text, ScreenFont(zoom), ScreenGapPixels(zoom), Orientation, Color, size);
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.drawImage(0, 0, image);
    painter.restore();
}
