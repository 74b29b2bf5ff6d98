// The common part of every object in the three label file layouts.
#include "model/thermal_object.h"

#include "core/rounding.h"
#include "model/binary_stream.h"
#include "model/xml_values.h"

#include <pugixml.hpp>

namespace {

bool HasPositionFields(uint8_t type)
{
    // Rectangles and lines have no orientation and no field.
    return type != otRectangle && type != otLine;
}

// Rectangles, lines and pictures carry no value, so none of the value-source,
// arithmetic and date settings.
bool HasValueFields(uint8_t type)
{
    return HasPositionFields(type) && type != otBitmapPicture;
}

uint8_t SaneOrientation(int o)
{
    // For example 0 or 7 become 1.
    return (o >= 1 && o <= 4) ? uint8_t(o) : uint8_t(1);
}

TSide SideFromByte(int b)
{
    // Any byte other than sBack reads as the front side.
    return b == sBack ? sBack : sFront;
}

// Files carry the "none" word of the installation that wrote them.
QString LocalNone(const QString& name)
{
    // Any of the four spellings is replaced by the current installation's word, so later
    // comparisons with NoneWord match.
    return TThermalObject::IsNoneWord(name) ? TThermalObject::NoneWord() : name;
}

// A list container: Count, then that many items in document order; fewer
// items than Count reads the items present.
bool ReadXmlList(const pugi::xml_node& parent, const char* container, const char* item, const char* value,
                 bool noneRule, QStringList& out)
{
    const pugi::xml_node list = parent.child(container);
    // A missing container leaves out untouched, so the list keeps the constructor's defaults.
    if (!list)
        return false;
    int32_t count = 0;
    // Without a Count element the count stays 0, and the container yields an empty list.
    xmlv::ReadInt(list, "Count", count);
    QStringList result;
    pugi::xml_node node = list.child(item);
    // The Index attribute is ignored: items are taken in document order, and only children with
    // the item's name are counted.
    for (int32_t i = 0; i < count && node; ++i, node = node.next_sibling(item)) {
        QString text;
        xmlv::ReadString(node, value, text);
        result.append(noneRule ? LocalNone(text) : text);
    }
    // A present container replaces the whole list, so a file can shorten or lengthen the
    // constructor's five or six slots.
    out = result;
    return true;
}

void WriteXmlNames(pugi::xml_node& parent, const char* container, const QStringList& names)
{
    pugi::xml_node list = parent.append_child(container);
    xmlv::WriteInt(list, "Count", names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        pugi::xml_node item = list.append_child("Component");
        item.append_attribute("Index").set_value(int(i));
        xmlv::WriteString(item, "Name", names[i]);
        // ID and Format are written as a fixed "0" and an empty string; ReadXmlList reads back
        // only the Name.
        xmlv::WriteString(item, "ID", QStringLiteral("0"));
        xmlv::WriteString(item, "Format", QString());
    }
}

void WriteXmlSeparators(pugi::xml_node& parent, const QStringList& separators)
{
    pugi::xml_node list = parent.append_child("Separators");
    xmlv::WriteInt(list, "Count", separators.size());
    for (qsizetype i = 0; i < separators.size(); ++i) {
        pugi::xml_node item = list.append_child("Separator");
        item.append_attribute("Index").set_value(int(i));
        xmlv::WriteString(item, "Value", separators[i]);
    }
}

QStringList ReadBinaryList(BinaryReader& in, bool noneRule)
{
    // The count is taken before any string is read, and each string then moves the reader forward.
    const int32_t n = in.count(4);  // every string has at least its length
    QStringList list;
    list.reserve(n);
    for (int32_t i = 0; i < n; ++i)
        list.append(noneRule ? LocalNone(in.string()) : in.string());
    return list;
}

void WriteBinaryList(BinaryWriter& out, const QStringList& list)
{
    // An int32 count followed by the strings, the layout ReadBinaryList reads.
    out.int32(int32_t(list.size()));
    for (const QString& s : list)
        out.string(s);
}

}  // namespace

// ---- XML --------------------------------------------------------------------

void TThermalObject::ReadXmlBase(const pugi::xml_node& e)
{
    using namespace xmlv;
    // Loading is not a modification; Sent is left as it was.
    SetModified(false);
    ReadInt(e, "ID", ID);
    // The locals start from the current box, so a missing element keeps its present value.
    int32_t l = LeftMM, t = TopMM, w = WidthMM, h = HeightMM;
    ReadInt(e, "LeftMM", l);
    ReadInt(e, "TopMM", t);
    ReadInt(e, "WidthMM", w);
    ReadInt(e, "HeightMM", h);
    l = ClampGeometry(l);
    t = ClampGeometry(t);
    w = ClampGeometry(w);
    h = ClampGeometry(h);
    ReadBool(e, "Ask", Ask);
    ReadString(e, "ObjectName", ObjectName);
    ReadByte(e, "DotSizeX", DotSizeX);
    ReadByte(e, "DotSizeY", DotSizeY);
    ReadBool(e, "Reversed", Reversed);
    ReadColor(e, "Color", Color);
    // The box is applied before HAlignment and VAlignment are read, so here the object's previous
    // alignment decides centring.
    SetBoundsMM(l, t, w, h);
    if (HasPositionFields(Type)) {
        if (ReadByte(e, "Orientation", Orientation))
            Orientation = SaneOrientation(Orientation);
        ReadString(e, "Field", Field);
    }
    if (HasValueFields(Type)) {
        ReadXmlList(e, "Sources", "Component", "Name", true, Sources);
        ReadXmlList(e, "Clients", "Component", "Name", true, Clients);
        ReadXmlList(e, "Separators", "Separator", "Value", false, Separators);
        // IsMultiplied follows the code only when the element is present; code 3 (subtraction)
        // gives false.
        if (ReadByte(e, "KindOfOperation", KindOfOperation))
            IsMultiplied = KindOfOperation == 1;
        ReadString(e, "Multiplier", Multiplier);
        ReadInt(e, "Digits", Digits);
        ReadString(e, "MultiplierField", MultiplierField);
        ReadBool(e, "IsDate", IsDate);
        ReadString(e, "DateFormat", DateFormat);
        ReadInt(e, "DateOffset", DateOffset);
        QString kind;
        // Only the first character is kept, so "months" gives 'm'.
        if (ReadString(e, "DateOffsetKind", kind) && !kind.isEmpty())
            DateOffsetKind = kind.at(0).toLatin1();
        ReadString(e, "DateOffsetField", DateOffsetField);
        ReadBool(e, "LengthControl", LengthControl);
        ReadInt(e, "TextLength", TextLength);
        ReadBool(e, "HexCounter", HexCounter);
    }
    uint8_t side = Side;
    if (ReadByte(e, "Side", side))
        Side = SideFromByte(side);
    ReadBool(e, "Mirror", Mirror);
    ReadByte(e, "HAlignment", HAlignment);
    ReadByte(e, "VAlignment", VAlignment);
    ReadBool(e, "Invisible", Invisible);
    ReadBool(e, "Blocked", Blocked);
    // The alignment comes after the box in the file; a centred object must
    // still come out centred.
    if (HAlignment == 3 || VAlignment == 3)
        SetBoundsMM(LeftMM, TopMM, WidthMM, HeightMM);
}

void TThermalObject::WriteXmlBase(pugi::xml_node& e) const
{
    using namespace xmlv;
    // m_modified is mutable so that this const writer can clear it.
    m_modified = false;
    // The ID is written both as an attribute and as an element; ReadXmlBase reads the element.
    e.append_attribute("ID").set_value(ID);
    // The type code is written here, but ReadXmlBase does not read it back.
    WriteInt(e, "Type", Type);
    WriteInt(e, "ID", ID);
    WriteInt(e, "LeftMM", LeftMM);
    WriteInt(e, "TopMM", TopMM);
    WriteInt(e, "WidthMM", WidthMM);
    WriteInt(e, "HeightMM", HeightMM);
    WriteString(e, "ObjectName", ObjectName);
    WriteInt(e, "DotSizeX", DotSizeX);
    WriteInt(e, "DotSizeY", DotSizeY);
    WriteBool(e, "Reversed", Reversed);
    WriteColor(e, "Color", Color);
    if (HasPositionFields(Type)) {
        WriteInt(e, "Orientation", Orientation);
        WriteString(e, "Field", Field);
    }
    if (HasValueFields(Type)) {
        // Ask is written only for kinds with value fields, although the reader accepts it for
        // every kind.
        WriteBool(e, "Ask", Ask);
        WriteXmlNames(e, "Sources", Sources);
        WriteXmlNames(e, "Clients", Clients);
        WriteXmlSeparators(e, Separators);
        WriteInt(e, "KindOfOperation", KindOfOperation);
        WriteString(e, "Multiplier", Multiplier);
        WriteInt(e, "Digits", Digits);
        WriteString(e, "MultiplierField", MultiplierField);
        WriteBool(e, "IsDate", IsDate);
        WriteString(e, "DateFormat", DateFormat);
        WriteInt(e, "DateOffset", DateOffset);
        WriteString(e, "DateOffsetKind", QString(QLatin1Char(DateOffsetKind)));
        WriteString(e, "DateOffsetField", DateOffsetField);
        WriteBool(e, "LengthControl", LengthControl);
        WriteInt(e, "TextLength", TextLength);
        WriteBool(e, "HexCounter", HexCounter);
    }
    WriteInt(e, "Side", Side);
    WriteBool(e, "Mirror", Mirror);
    WriteInt(e, "HAlignment", HAlignment);
    WriteInt(e, "VAlignment", VAlignment);
    WriteBool(e, "Invisible", Invisible);
    WriteBool(e, "Blocked", Blocked);
}

void TThermalObject::ReadXml(const pugi::xml_node& element)
{
    ReadXmlBase(element);
}

void TThermalObject::WriteXml(pugi::xml_node& element) const
{
    WriteXmlBase(element);
}

// ---- record format, version 1 -------------------------------------------------

void TThermalObject::ReadBinaryBase(BinaryReader& in, int v)
{
    SetModified(false);
    // v is the version times 100, so the ID is read only from 1.27 on.
    if (v > 126)
        ID = in.int32();
    int32_t box[4];
    for (int32_t& b : box)
        b = in.int32();
    // The first files stored the box in screen pixels at zoom 1.
    for (int32_t& b : box)
        b = ClampGeometry(v <= 100 ? RoundDiv(int64_t(b) * 10, 8) : b);
    SetBoundsMM(box[0], box[1], box[2], box[3]);
    Ask = in.boolean();
    ObjectName = in.string();
    DotSizeX = in.byte();
    DotSizeY = in.byte();
    Orientation = SaneOrientation(in.int32());
    Reversed = in.boolean();
    Color = xmlv::IntToColor(in.int32());
    // Older records end before these lists, and the object keeps its constructor defaults.
    if (v > 102) {
        Sources = ReadBinaryList(in, true);
        Clients = ReadBinaryList(in, true);
        Separators = ReadBinaryList(in, false);
    }
    if (v > 103)
        Field = in.string();
    if (v > 107)
        Side = SideFromByte(in.byte());
    if (v > 108)
        Mirror = in.boolean();
    if (v > 115) {
        HAlignment = in.byte();
        VAlignment = in.byte();
    }
    if (v > 116) {
        // Files before 1.32 hold 0 or 1 here, so the 1 reads back as multiplication.
        KindOfOperation = in.byte();
        IsMultiplied = KindOfOperation == 1;
        Multiplier = in.string();
        Digits = in.int32();
    }
    // MultiplierField sits between Digits and IsDate in the record, as WriteBinaryBase puts it.
    if (v >= 130)
        MultiplierField = in.string();
    if (v > 116) {
        IsDate = in.boolean();
        DateFormat = in.string();
        DateOffset = in.int32();
        DateOffsetKind = char(in.byte());
    }
    if (v > 122)
        DateOffsetField = in.string();
    if (v > 118) {
        Invisible = in.boolean();
        Blocked = in.boolean();
    }
    if (v >= 120) {
        LengthControl = in.boolean();
        TextLength = in.int32();
    }
    if (v > 130)
        HexCounter = in.boolean();
    // The alignment is read after the box, so a centred object is placed again.
    if (HAlignment == 3 || VAlignment == 3)
        SetBoundsMM(LeftMM, TopMM, WidthMM, HeightMM);
}

void TThermalObject::WriteBinaryBase(BinaryWriter& out, int v) const
{
    // Writing counts as saving and clears the modified flag.
    m_modified = false;
    if (v > 126)
        out.int32(ID);
    out.int32(LeftMM);
    out.int32(TopMM);
    out.int32(WidthMM);
    out.int32(HeightMM);
    out.boolean(Ask);
    out.string(ObjectName);
    out.byte(DotSizeX);
    out.byte(DotSizeY);
    out.int32(Orientation);
    out.boolean(Reversed);
    out.int32(xmlv::ColorToInt(Color));
    WriteBinaryList(out, Sources);
    WriteBinaryList(out, Clients);
    WriteBinaryList(out, Separators);
    out.string(Field);
    out.byte(Side);
    out.boolean(Mirror);
    out.byte(HAlignment);
    out.byte(VAlignment);
    // The operation byte, Multiplier and Digits are written only for versions after 1.16, as the
    // reader expects.
    if (v > 116) {
        // Before 1.32 the byte was a yes/no "multiply" switch.
        out.byte(v < 132 ? uint8_t(IsMultiplied) : KindOfOperation);
        out.string(Multiplier);
        out.int32(Digits);
    }
    if (v >= 130)
        out.string(MultiplierField);
    out.boolean(IsDate);
    out.string(DateFormat);
    out.int32(DateOffset);
    out.byte(uint8_t(DateOffsetKind));
    out.string(DateOffsetField);
    out.boolean(Invisible);
    out.boolean(Blocked);
    out.boolean(LengthControl);
    out.int32(TextLength);
    if (v > 130)
        out.boolean(HexCounter);
}

void TThermalObject::ReadBinary(BinaryReader& in, int version)
{
    ReadBinaryBase(in, version);
}

void TThermalObject::WriteBinary(BinaryWriter& out, int version) const
{
    WriteBinaryBase(out, version);
}

// ---- record format, version 0 ---------------------------------------------

void TThermalObject::ReadOldBinaryBase(BinaryReader& in)
{
    SetModified(false);
    int32_t box[4];
    for (int32_t& b : box)
        b = int32_t(RoundDiv(int64_t(in.int16()) * 10, 8));
    SetBoundsMM(box[0], box[1], box[2], box[3]);
    Ask = in.boolean();
    // SetObjectName also renames this object in the Sources and Clients of the objects it is
    // linked to.
    SetObjectName(in.shortString());
    DotSizeX = in.byte();
    DotSizeY = in.byte();
    Orientation = SaneOrientation(in.byte());
    Reversed = in.boolean();
    // Version-0 records hold no mirror flag or colour, so both are reset.
    Mirror = false;
    Color = Qt::black;
}

void TThermalObject::ReadOldBinary(BinaryReader& in)
{
    ReadOldBinaryBase(in);
}

void TThermalObject::ReadOldSourceList(BinaryReader& in)
{
    // For n = 3, three names are read and then two separators; names beyond the existing slots are
    // read and dropped so the stream stays in step.
    const int n = in.int16();
    for (int i = 0; i < n; ++i) {
        const QString name = in.shortString();
        if (i < Sources.size())
            Sources[i] = IsNoneWord(name) ? NoneWord() : name;
    }
    // With n of 0 or less, no separator is read.
    for (int i = 0; i + 1 < n; ++i) {
        const QString separator = in.shortString();
        if (i < Separators.size())
            Separators[i] = separator;
    }
}

void TThermalObject::ReadCounterXml(const pugi::xml_node& element)
{
    // The element is named IsCounter but fills IsNumerator; missing elements keep their current
    // values.
    xmlv::ReadBool(element, "IsCounter", IsNumerator);
    xmlv::ReadInt(element, "Step", Step);
    xmlv::ReadString(element, "FillingZero", FillingZero);
    xmlv::ReadBool(element, "SaveValue", SaveValue);
}

void TThermalObject::WriteCounterXml(pugi::xml_node& element) const
{
    xmlv::WriteBool(element, "IsCounter", IsNumerator);
    xmlv::WriteInt(element, "Step", Step);
    xmlv::WriteString(element, "FillingZero", FillingZero);
    xmlv::WriteBool(element, "SaveValue", SaveValue);
}
