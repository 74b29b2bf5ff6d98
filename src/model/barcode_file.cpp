// The barcode's own part of the label file records.
#include "model/barcode.h"

#include "core/strformat.h"
#include "model/binary_stream.h"
#include "model/xml_values.h"

#include <pugixml.hpp>
#include <algorithm>

namespace {

// Module widths are a few dots; a damaged file must not feed the width
// arithmetic numbers that overflow it.
void KeepBarWidthsSane(int32_t& thin, int32_t& thick)
{
    thin = std::clamp<int32_t>(thin, 0, 255);
    thick = std::clamp<int32_t>(thick, 0, 255);
}

// Record files from 1.29 on hold the value as UTF-16.
constexpr int kWideTextVersion = 129;

QString ReadWideString(BinaryReader& in)
{
    const int32_t length = in.int32();
    if (length < 0 || length % 2 != 0 || length > in.remaining())
        throw TagoraError(QStringLiteral("Niewłaściwa długość tekstu w pliku etykiety"));
    const QByteArray bytes = in.bytes(length);
    QString text(length / 2, Qt::Uninitialized);
    for (int i = 0; i < length / 2; ++i)
        text[i] = QChar(char16_t(uint8_t(bytes[2 * i]) | (uint8_t(bytes[2 * i + 1]) << 8)));
    return text;
}

void WriteWideString(BinaryWriter& out, const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    out.int32(int32_t(bytes.size()));
    out.bytes(bytes);
}

int DigitsAt(const QString& text, int from, int count)
{
    return text.mid(from, count).toInt();  // not a number: 0
}

}  // namespace

QString TBarCode::EncodedFileText() const
{
    if (IsCode128Kind(Kind))
        return QString(QChar(Subset128 == ssA ? u'A' : Subset128 == ssC ? u'C' : u'B')) + Text;
    if (Kind == bcPDF417) {
        return QString::fromLatin1(Sprintf("%s%d00%.2d%.2d", Pdf417Truncated ? "T" : "F", Pdf417SecurityLevel,
                                           Pdf417Rows, Pdf417Columns)) +
               Text;
    }
    return Text;
}

void TBarCode::DecodeFileText(const QString& text)
{
    QString value = text;
    if (IsCode128Kind(Kind)) {
        const QChar first = text.isEmpty() ? QChar() : text.at(0);
        Subset128 = first == u'A' ? ssA : first == u'C' ? ssC : ssB;
        value = text.mid(1);
    } else if (Kind == bcPDF417) {
        Pdf417Truncated = text.startsWith(u'T');
        Pdf417SecurityLevel = DigitsAt(text, 1, 1);
        Pdf417Rows = DigitsAt(text, 4, 2);
        Pdf417Columns = DigitsAt(text, 6, 2);
        value = text.mid(8);
    }
    SetText(value);
}

void TBarCode::ReadXml(const pugi::xml_node& element)
{
    using namespace xmlv;
    ReadXmlBase(element);
    uint8_t kind = Kind;
    if (ReadByte(element, "Kind", kind) && kind < kBarcodeKindCount)
        Kind = TBarcodes(kind);
    QString text;
    ReadString(element, "Text", text);
    ReadInt(element, "ThickBar", ThickBar);
    ReadInt(element, "ThinBar", ThinBar);
    KeepBarWidthsSane(ThinBar, ThickBar);
    ReadBool(element, "HumanReadable", HumanReadable);
    ReadCounterXml(element);
    DecodeFileText(text);
    SetModified(false);
}

void TBarCode::WriteXml(pugi::xml_node& element) const
{
    using namespace xmlv;
    WriteXmlBase(element);
    WriteInt(element, "Kind", Kind);
    WriteString(element, "Text", EncodedFileText());
    WriteInt(element, "ThickBar", ThickBar);
    WriteInt(element, "ThinBar", ThinBar);
    WriteBool(element, "HumanReadable", HumanReadable);
    WriteCounterXml(element);
}

void TBarCode::ReadBinary(BinaryReader& in, int version)
{
    ReadBinaryBase(in, version);
    ReadOwnBinary(in, version);
    SetModified(false);
}

void TBarCode::ReadOwnBinary(BinaryReader& in, int version)
{
    const uint8_t kind = in.byte();
    // Kinds this program does not know are read as EAN-13 rather than
    // letting an out-of-range value reach the command tables.
    Kind = kind < kBarcodeKindCount ? TBarcodes(kind) : bcEAN13;
    const qsizetype valueAt = in.pos();
    const QString text = version < kWideTextVersion ? in.string() : ReadWideString(in);
    in.markValue(valueAt);
    ThickBar = in.int32();
    ThinBar = in.int32();
    KeepBarWidthsSane(ThinBar, ThickBar);
    HumanReadable = in.boolean();
    IsNumerator = in.boolean();
    Step = in.int32();
    FillingZero = in.string();
    SaveValue = in.boolean();
    DecodeFileText(text);
}

void TBarCode::WriteBinary(BinaryWriter& out, int version) const
{
    WriteBinaryBase(out, version);
    out.byte(Kind);
    const qsizetype valueAt = out.size();
    if (version < kWideTextVersion)
        out.string(EncodedFileText());
    else
        WriteWideString(out, EncodedFileText());
    out.markValue(valueAt);
    out.int32(ThickBar);
    out.int32(ThinBar);
    out.boolean(HumanReadable);
    out.boolean(IsNumerator);
    out.int32(Step);
    out.string(FillingZero);
    out.boolean(SaveValue);
    m_modified = false;
}

void TBarCode::ReadOldBinary(BinaryReader& in)
{
    ReadOldBinaryBase(in);
    const uint8_t kind = in.byte();
    Kind = kind < kBarcodeKindCount ? TBarcodes(kind) : bcEAN13;
    const QString text = in.shortString();
    ThickBar = in.int16();
    ThinBar = in.int16();
    KeepBarWidthsSane(ThinBar, ThickBar);
    HumanReadable = in.boolean();
    IsNumerator = in.boolean();
    Step = in.int16();
    FillingZero = in.shortString();
    SaveValue = in.boolean();
    SetText(text);
    SetModified(false);
}

void TAdvancedBarCode::ReadOldBinary(BinaryReader& in)
{
    TBarCode::ReadOldBinary(in);
    ReadOldSourceList(in);
}
