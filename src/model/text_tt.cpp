#include "model/text_tt.h"

#include "core/code_page.h"
#include "core/errors.h"
#include "core/ini_file.h"
#include "core/prompter.h"
#include "core/rounding.h"
#include "core/strformat.h"
#include "model/record_values.h"
#include "model/binary_stream.h"
#include "model/date_format.h"
#include "model/label.h"
#include "model/xml_values.h"
#include "core/bitmap_routines.h"
#include "settings/lang_resource.h"

#include <QDateTime>
#include <QPainter>
#include <QRegularExpression>
#include <QTransform>
#include <pugixml.hpp>
#include <utility>

namespace {

constexpr uint8_t kBold = 1, kItalic = 2, kUnderline = 4, kStrikeOut = 8;

// The editor shows 8 pixels per millimetre at zoom 1.
constexpr double kScreenDpi = 8 * 25.4;

CodePage CodePageOfCharset(int charset)
{
    return charset == 204 ? CodePage::Windows1251 : CodePage::Windows1250;
}

uint8_t StyleBits(const TtFont& f)
{
    return uint8_t((f.Bold ? kBold : 0) | (f.Italic ? kItalic : 0) | (f.Underline ? kUnderline : 0)
                   | (f.StrikeOut ? kStrikeOut : 0));
}

void SetStyleBits(TtFont& f, uint8_t bits)
{
    f.Bold = bits & kBold;
    f.Italic = bits & kItalic;
    f.Underline = bits & kUnderline;
    f.StrikeOut = bits & kStrikeOut;
}

// A length-prefixed string whose bytes are decoded later, once the font
// (and with it the code page) is known.
QByteArray ReadRawString(BinaryReader& in)
{
    const int32_t n = in.count(1);
    return in.bytes(n);
}

// Old fonts carried their script in the name ("Arial CE", "Arial Cyr").
void SplitScriptFromName(QString& name, int32_t& charset)
{
    if (name.contains(QLatin1String("CE"))) {
        name.chop(3);
        charset = 238;
    } else if (name.contains(QLatin1String("Cyr"))) {
        name.chop(4);
        charset = 204;
    } else {
        charset = 1;
    }
}

}  // namespace

TTextTT::TTextTT(TLabel* label, uint8_t type) : TThermalObject(label, type) {}

QStringList TTextTT::SplitLines(const QString& text)
{
    static const QRegularExpression kBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(kBreak);
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString TTextTT::GetText() const
{
    if (Lines.size() == 1)
        return Lines.first();
    QString text;
    for (const QString& line : Lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

void TTextTT::SetText(const QString& text)
{
    Text = text;
    if (IsDate) {
        LoadDateOffsetFromField();
        const DateFormatResult r = FormatDateWithOffset(DateFormat, DateOffsetKind, DateOffset, DateClockNow());
        if (r.ok) {
            Date = r.date;
            Lines = QStringList{r.text};
        } else {
            CurrentPrompter().message(ErrorCaption(), QStringLiteral("Błąd podczas formatowania daty!"));
            Lines = QStringList{DateFormat};
        }
    } else {
        Lines = SplitLines(text);
    }
    NotifyClients();
}

TextTTStyle TTextTT::Style() const
{
    TextTTStyle s;
    s.Font = Font;
    s.Font.Color = Color;
    s.Just = Just;
    s.CharWidth = CharWidth;
    s.WordBreak = WordBreak;
    s.CharOrientation = CharOrientation;
    s.Reversed = Reversed;
    return s;
}

int TTextTT::Dpi() const
{
    return m_label ? m_label->Dpi() : 203;
}


// ---- copies -------------------------------------------------------------------

void TTextTT::CopyTextTT(const TTextTT& other)
{
    Font = other.Font;
    Just = other.Just;
    Gap = other.Gap;
    CharWidth = other.CharWidth;
    WordBreak = other.WordBreak;
    CharOrientation = other.CharOrientation;
    IsNumerator = other.IsNumerator;
    Step = other.Step;
    FillingZero = other.FillingZero;
    SaveValue = other.SaveValue;
    SetText(other.GetText());
    // Keep the box where the copied frame put it.
    SetBoundsMM(LeftMM, TopMM, WidthMM, HeightMM);
}

void TTextTT::AssignFrom(const TThermalObject& other)
{
    TThermalObject::AssignFrom(other);
    if (const auto* t = dynamic_cast<const TTextTT*>(&other))
        CopyTextTT(*t);
}

void TTextTT::FillClone(TTextTT& copy) const
{
    copy.TThermalObject::AssignFrom(*this);
    copy.CopyTextTT(*this);
    copy.Lines = Lines;
    copy.GraphicName = GraphicName;
    CopyIdentityTo(copy);
}

std::unique_ptr<TThermalObject> TTextTT::Clone() const
{
    auto copy = std::make_unique<TTextTT>(m_label);
    FillClone(*copy);
    return copy;
}

// ---- label files --------------------------------------------------------------

void TTextTT::ReadXml(const pugi::xml_node& e)
{
    using namespace xmlv;
    TThermalObject::ReadXml(e);
    QString text;
    ReadString(e, "Text", text);
    SetText(text);
    uint8_t just = Just;
    if (ReadByte(e, "Justification", just) && just <= tjNone)
        Just = TJust(just);
    if (const pugi::xml_node font = e.child("Font")) {
        ReadString(font, "Name", Font.Name);
        ReadInt(font, "Size", Font.Size);
        if (const pugi::xml_node style = font.child("Style")) {
            ReadBool(style, "Bold", Font.Bold);
            ReadBool(style, "Italic", Font.Italic);
            ReadBool(style, "Underline", Font.Underline);
            ReadBool(style, "StrikeOut", Font.StrikeOut);
        }
        ReadInt(font, "Charset", Font.Charset);
    }
    ReadInt(e, "Gap", Gap);
    ReadInt(e, "CharWidth", CharWidth);
    ReadBool(e, "WordBreak", WordBreak);
    ReadInt(e, "CharOrientation", CharOrientation);
    ReadCounterXml(e);
}

void TTextTT::WriteXml(pugi::xml_node& e) const
{
    using namespace xmlv;
    TThermalObject::WriteXml(e);
    WriteString(e, "Text", GetText());
    WriteInt(e, "Justification", Just);
    pugi::xml_node font = e.append_child("Font");
    WriteString(font, "Name", Font.Name);
    WriteInt(font, "Size", Font.Size);
    pugi::xml_node style = font.append_child("Style");
    WriteBool(style, "Bold", Font.Bold);
    WriteBool(style, "Italic", Font.Italic);
    WriteBool(style, "Underline", Font.Underline);
    WriteBool(style, "StrikeOut", Font.StrikeOut);
    WriteInt(font, "Charset", Font.Charset);
    WriteInt(e, "Gap", Gap);
    WriteInt(e, "CharWidth", CharWidth);
    WriteBool(e, "WordBreak", WordBreak);
    WriteInt(e, "CharOrientation", CharOrientation);
    WriteCounterXml(e);
}

void TTextTT::ReadBinary(BinaryReader& in, int v)
{
    TThermalObject::ReadBinary(in, v);
    const qsizetype valueAt = in.pos();
    const QByteArray raw = ReadRawString(in);
    in.markValue(valueAt);
    const uint8_t just = in.byte();
    Just = just <= tjNone ? TJust(just) : tjLeft;
    Font.Name = in.string();
    Font.Size = in.int32();
    SetStyleBits(Font, in.byte());
    Font.Charset = in.int32();
    Gap = in.int32();
    CharWidth = in.int32();
    if (v > 101)
        WordBreak = in.boolean();
    if (v > 123) {
        CharOrientation = in.int32();
        IsNumerator = in.boolean();
        Step = in.int32();
        FillingZero = in.string();
        SaveValue = in.boolean();
    }
    if (v <= 128) {
        SetText(DecodeCodePage(raw, CodePageOfCharset(Font.Charset)));
    } else {
        SetText(QString::fromUtf16(reinterpret_cast<const char16_t*>(raw.constData()), raw.size() / 2));
    }
    SetModified(false);
}

void TTextTT::WriteBinary(BinaryWriter& out, int v) const
{
    TThermalObject::WriteBinary(out, v);
    const QString text = GetText();
    const qsizetype valueAt = out.size();
    if (v <= 128) {
        const QByteArray bytes = EncodeCodePage(text, CodePageOfCharset(Font.Charset));
        out.int32(int32_t(bytes.size()));
        out.bytes(bytes);
    } else {
        QByteArray utf16;
        for (const QChar c : text) {
            utf16.append(char(c.unicode() & 0xFF));
            utf16.append(char(c.unicode() >> 8));
        }
        out.int32(int32_t(utf16.size()));
        out.bytes(utf16);
    }
    out.markValue(valueAt);
    out.byte(Just);
    out.string(Font.Name);
    out.int32(Font.Size);
    out.byte(StyleBits(Font));
    out.int32(Font.Charset);
    out.int32(Gap);
    out.int32(CharWidth);
    out.boolean(WordBreak);
    out.int32(CharOrientation);
    out.boolean(IsNumerator);
    out.int32(Step);
    out.string(FillingZero);
    out.boolean(SaveValue);
}

void TTextTT::ReadOldBinary(BinaryReader& in)
{
    TThermalObject::ReadOldBinary(in);
    const QByteArray raw = in.bytes(in.byte());
    const uint8_t just = in.byte();
    Just = just <= tjNone ? TJust(just) : tjLeft;
    QString name = FromCp1250(in.bytes(in.byte()));
    Font.Size = in.int16();
    SetStyleBits(Font, in.byte());
    SplitScriptFromName(name, Font.Charset);
    Font.Name = name;
    Color = Qt::black;
    Gap = 0;
    WordBreak = true;
    SetText(DecodeCodePage(raw, CodePageOfCharset(Font.Charset)));
    SetModified(false);
}

// ---- data ------------------------------------------------------------------------

void TTextTT::RefreshFromDatabase()
{
    if (!DateOffsetField.isEmpty()) {
        LoadDateOffsetFromField();
        SetText(GetText());
    }
    // A field the table lacks throws: the print engine reports it.
    const std::optional<QString> text = TrueTypeFieldText(*this);
    if (!text)
        return;
    // A converted value goes through SetText (dates, clients); a plain one
    // becomes the lines as it stands.
    if (TIniFile::Program().ReadBool(QStringLiteral("Konwersja"), QStringLiteral("Mazovia"), false))
        SetText(*text);
    else
        Lines = SplitLines(*text);
}

// ---- printing ---------------------------------------------------------------------

QByteArray TTextTT::MakeGraphicName(PrinterFamily family, int column, const QString& prefix) const
{
    const QByteArray base = ToCp1250(prefix) + Sprintf("%.3d%d", IndexInLabel(), column);
    if (family == PrinterFamily::Tsc)
        return base + ".PCX";
    if (family == PrinterFamily::Zpl)
        return "R:" + base + ".GRF";
    return base;
}

QImage TTextTT::RenderForPrinter(PrinterFamily family, int direction) const
{
    const int dpi = Dpi();
    int w = RoundHalfEven(WidthMM * 8.0 / 10.0 * dpi / 200.0);
    int h = RoundHalfEven(HeightMM * 8.0 / 10.0 * dpi / 200.0);
    if (Orientation == 2 || Orientation == 4)
        std::swap(w, h);
    const int hp = m_label ? std::max<int32_t>(1, m_label->HPixelSize) : 1;
    QImage img = RenderTextTT(Lines, Style(), QSize(w, h), (dpi / 105.0) / hp, RenderMode::Printer);
    const int type = m_label ? m_label->PrinterType() : 0;
    // Only the DPL picture header can ask the printer to mirror; everywhere
    // else the mirror image itself is sent.
    const bool printerMirrors = family == PrinterFamily::Dpl && (IsCitizen(type) || IsDatamax(type));
    if (Mirror && !printerMirrors)
        MirrorBitmap(img);
    RotateBitmap(img, (Orientation - 1) * 90);
    const bool sideways = direction == 1 || direction == 3;
    switch (family) {
    case PrinterFamily::Tsc:
    case PrinterFamily::Epl:
    case PrinterFamily::Zpl:
        RotateBitmap(img, sideways ? 90 : 0);
        break;
    default:
        RotateBitmap(img, direction * 90);
        break;
    }
    return img;
}

// ---- drawing --------------------------------------------------------------------------

void TTextTT::DrawOnPrinterCanvas(QPainter& canvas, double dotSizeTenthMm)
{
    if (dotSizeTenthMm <= 0)
        return;
    if (IsDate)
        SetText(GetText());
    const auto dev = [&](int32_t v) { return RoundHalfEven(v / dotSizeTenthMm); };
    int w = dev(WidthMM), h = dev(HeightMM);
    if (Orientation == 2 || Orientation == 4)
        std::swap(w, h);
    const double deviceDpi = 254.0 / dotSizeTenthMm;
    QImage img = RenderTextTT(Lines, Style(), QSize(w, h), deviceDpi / 105.0, RenderMode::Printer);
    if (Mirror)
        MirrorBitmap(img);
    RotateBitmap(img, (Orientation - 1) * 90);
    // White is the paper: only the ink is drawn.
    img.setColor(1, qRgba(255, 255, 255, 0));
    canvas.drawImage(QPoint(dev(LeftMM), dev(TopMM)), img);
}

void TTextTT::paint(QPainter& painter, double zoom) const
{
    int w = TenthMmToPixels(WidthMM, zoom), h = TenthMmToPixels(HeightMM, zoom);
    if (w <= 0 || h <= 0)
        return;
    if (Orientation == 2 || Orientation == 4)
        std::swap(w, h);
    // The screen shows the text at the size it prints, whatever the
    // printer's resolution.
    QImage img = RenderTextTT(Lines, Style(), QSize(w, h), kScreenDpi / 105.0 * zoom, RenderMode::Screen);
    if (Mirror)
        img = img.mirrored(true, false);
    if (Orientation >= 2 && Orientation <= 4)
        img = img.transformed(QTransform().rotate((Orientation - 1) * 90.0));
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.drawImage(QPoint(0, 0), img);
    painter.restore();
}
