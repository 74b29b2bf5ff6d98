/*
 * Checks that the common fields of an object survive saving and loading, both in XML and in the
 * versioned binary format. Writing in either form clears the modified flag, and the XML reader
 * leaves any missing or unreadable element's field as it was. Which XML elements are written
 * depends on the object kind, and a none word in any listed language, found in Sources or Clients,
 * is read back as the local one. The binary tests build records laid out as each older version
 * wrote them. They check that the reader consumes each record exactly, throws TagoraError on
 * cut-off or impossible data, and maps the oldest pixel-based record.
 */
#include "base_test_object.h"

#include "core/errors.h"
#include "model/binary_stream.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {

// Every common field set away from its default.
void Fill(TThermalObject& o)
{
    // Bounds go through SetBoundsMM, so they are already clamped and compare equal after reading.
    // The NoneWord entries and empty separators show that such list items are kept in place.
    o.ID = 42;
    o.Ask = true;
    o.ObjectName = QString::fromUtf8("Łódź 1");
    o.DotSizeX = 2;
    o.DotSizeY = 3;
    o.Orientation = 4;
    o.Reversed = true;
    o.Color = QColor(0x12, 0x34, 0x56);
    o.SetBoundsMM(120, 80, 240, 60);
    o.Field = "KOD";
    o.Sources = {"A", TThermalObject::NoneWord(), "C", TThermalObject::NoneWord(), "E"};
    o.Clients = {"X", "Y.2"};
    o.Separators = {"<", "-", "", "/", "", ">"};
    o.Side = sBack;
    o.Mirror = true;
    o.HAlignment = 1;
    o.VAlignment = 2;
    o.KindOfOperation = 3;
    o.IsMultiplied = false;
    // KindOfOperation 3 together with IsMultiplied false matches what the version-132 reader
    // derives, since it sets IsMultiplied only when the operation byte is 1.
    o.Multiplier = "0,25";
    o.Digits = 4;
    o.MultiplierField = "MNOZNIK";
    o.IsDate = true;
    o.DateFormat = "yyyy-mm-dd";
    o.DateOffset = -12;
    o.DateOffsetKind = 'r';
    o.DateOffsetField = "PRZES";
    o.Invisible = true;
    o.Blocked = true;
    o.LengthControl = true;
    o.TextLength = 17;
    o.HexCounter = true;
}

// Modified is left out here; the round-trip tests check it on their own.
void ExpectSameFields(const TThermalObject& a, const TThermalObject& b)
{
    EXPECT_EQ(a.ID, b.ID);
    EXPECT_EQ(a.Ask, b.Ask);
    EXPECT_EQ(a.ObjectName, b.ObjectName);
    EXPECT_EQ(a.DotSizeX, b.DotSizeX);
    EXPECT_EQ(a.DotSizeY, b.DotSizeY);
    EXPECT_EQ(a.Orientation, b.Orientation);
    EXPECT_EQ(a.Reversed, b.Reversed);
    EXPECT_EQ(a.Color, b.Color);
    EXPECT_EQ(a.LeftMM, b.LeftMM);
    EXPECT_EQ(a.TopMM, b.TopMM);
    EXPECT_EQ(a.WidthMM, b.WidthMM);
    EXPECT_EQ(a.HeightMM, b.HeightMM);
    EXPECT_EQ(a.Field, b.Field);
    EXPECT_EQ(a.Sources, b.Sources);
    EXPECT_EQ(a.Clients, b.Clients);
    EXPECT_EQ(a.Separators, b.Separators);
    EXPECT_EQ(a.Side, b.Side);
    EXPECT_EQ(a.Mirror, b.Mirror);
    EXPECT_EQ(a.HAlignment, b.HAlignment);
    EXPECT_EQ(a.VAlignment, b.VAlignment);
    EXPECT_EQ(a.KindOfOperation, b.KindOfOperation);
    EXPECT_EQ(a.IsMultiplied, b.IsMultiplied);
    EXPECT_EQ(a.Multiplier, b.Multiplier);
    EXPECT_EQ(a.Digits, b.Digits);
    EXPECT_EQ(a.MultiplierField, b.MultiplierField);
    EXPECT_EQ(a.IsDate, b.IsDate);
    EXPECT_EQ(a.DateFormat, b.DateFormat);
    EXPECT_EQ(a.DateOffset, b.DateOffset);
    EXPECT_EQ(a.DateOffsetKind, b.DateOffsetKind);
    EXPECT_EQ(a.DateOffsetField, b.DateOffsetField);
    EXPECT_EQ(a.Invisible, b.Invisible);
    EXPECT_EQ(a.Blocked, b.Blocked);
    EXPECT_EQ(a.LengthControl, b.LengthControl);
    EXPECT_EQ(a.TextLength, b.TextLength);
    EXPECT_EQ(a.HexCounter, b.HexCounter);
}

// Returns the names in document order with repeats kept, so comparing the lists checks both which
// elements are written and their order.
QStringList ChildNames(const pugi::xml_node& e)
{
    QStringList names;
    for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling())
        names.append(QString::fromUtf8(c.name()));
    return names;
}

pugi::xml_node Parse(pugi::xml_document& doc, const char* xml)
{
    // EXPECT rather than ASSERT: a parse failure is reported, and the test goes on with whatever
    // node is returned.
    EXPECT_TRUE(doc.load_string(xml));
    return doc.document_element();
}

}  // namespace

TEST(BaseXml, RoundTripKeepsEveryCommonField)
{
    TLabel label;
    TestObject original(&label);
    Fill(original);
    original.SetModified(true);
    pugi::xml_document doc;
    pugi::xml_node e = doc.append_child("Component");
    original.WriteXml(e);
    // Writing clears the modified flag, and the ID is written as an attribute as well as a child
    // element.
    EXPECT_FALSE(original.Modified());
    EXPECT_STREQ(e.attribute("ID").value(), "42");

    TestObject read(&label);
    read.SetModified(true);
    read.ReadXml(e);
    ExpectSameFields(original, read);
    // Reading clears the flag too, even though it was set just before.
    EXPECT_FALSE(read.Modified());
}

TEST(BaseXml, ElementOrderDependsOnTheKind)
{
    // Every kind starts with head and ends with tail. Orientation and Field are written only for
    // pictures, counters and barcodes, and the value group only for counters and barcodes.
    const QStringList head = {"Type", "ID", "LeftMM", "TopMM", "WidthMM", "HeightMM",
                              "ObjectName", "DotSizeX", "DotSizeY", "Reversed", "Color"};
    const QStringList tail = {"Side", "Mirror", "HAlignment", "VAlignment", "Invisible", "Blocked"};
    const QStringList position = {"Orientation", "Field"};
    const QStringList values = {"Ask", "Sources", "Clients", "Separators", "KindOfOperation",
                                "Multiplier", "Digits", "MultiplierField", "IsDate", "DateFormat",
                                "DateOffset", "DateOffsetKind", "DateOffsetField", "LengthControl",
                                "TextLength", "HexCounter"};
    struct {
        uint8_t type;
        QStringList expected;
    } rows[] = {
        {otRectangle, head + tail},
        {otLine, head + tail},
        {otBitmapPicture, head + position + tail},
        {otNumerator, head + position + values + tail},
        {otBarCode, head + position + values + tail},
    };
    for (const auto& r : rows) {
        TestObject o(nullptr, r.type);
        pugi::xml_document doc;
        pugi::xml_node e = doc.append_child("Component");
        o.WriteXml(e);
        EXPECT_EQ(ChildNames(e), r.expected) << int(r.type);
        EXPECT_EQ(QString::fromUtf8(e.child_value("Type")), QString::number(r.type));
    }
}

TEST(BaseXml, ListsCarryCountIndexNameIdAndFormat)
{
    TestObject o(nullptr);
    o.Sources = {"A", "B"};
    o.Separators = {"x"};
    pugi::xml_document doc;
    pugi::xml_node e = doc.append_child("Component");
    o.WriteXml(e);
    pugi::xml_node sources = e.child("Sources");
    // Each list has a Count child and one Component per item. Each item has a zero-based Index
    // attribute and Name, ID and Format children; a plain name gets ID 0.
    EXPECT_STREQ(sources.child_value("Count"), "2");
    pugi::xml_node second = sources.child("Component").next_sibling("Component");
    EXPECT_STREQ(second.attribute("Index").value(), "1");
    EXPECT_EQ(ChildNames(second), (QStringList{"Name", "ID", "Format"}));
    EXPECT_STREQ(second.child_value("Name"), "B");
    EXPECT_STREQ(second.child_value("ID"), "0");
    // Separators use Separator elements that hold a Value child instead.
    EXPECT_STREQ(e.child("Separators").child("Separator").child_value("Value"), "x");
    // Defaults are written too: offset kind 'd', booleans as the word False, and the default black
    // colour as 0.
    EXPECT_STREQ(e.child_value("DateOffsetKind"), "d");
    EXPECT_STREQ(e.child_value("Reversed"), "False");
    EXPECT_STREQ(e.child_value("Color"), "0");
}

TEST(BaseXml, AnyLanguagesNoneWordReadsAsOurs)
{
    pugi::xml_document doc;
    pugi::xml_node e = Parse(doc, R"(<Component><Type>3</Type>
      <Sources><Count>5</Count>
        <Component Index="0"><Name>none</Name></Component>
        <Component Index="1"><Name>Keine</Name></Component>
        <Component Index="2"><Name>žádný</Name></Component>
        <Component Index="3"><Name>żaden</Name></Component>
        <Component Index="4"><Name>Licznik</Name></Component>
      </Sources>
      <Clients><Count>1</Count><Component Index="0"><Name>none</Name></Component></Clients>
      <Separators><Count>1</Count><Separator Index="0"><Value>none</Value></Separator></Separators>
    </Component>)");
    TestObject o(nullptr);
    // Sources and Clients map each listed language's none word to NoneWord, while an ordinary name
    // such as Licznik passes through unchanged. Separators keep the literal text.
    o.ReadXml(e);
    const QString none = TThermalObject::NoneWord();
    EXPECT_EQ(none, QString::fromUtf8("żaden"));  // a Polish installation
    EXPECT_EQ(o.Sources, (QStringList{none, none, none, none, "Licznik"}));
    EXPECT_EQ(o.Clients, QStringList{none});
    EXPECT_EQ(o.Separators, QStringList{"none"});  // separators are texts, not names
}

TEST(BaseXml, MissingOrUnreadableChildrenKeepTheDefaults)
{
    pugi::xml_document doc;
    pugi::xml_node e = Parse(doc, R"(<Component ID="3"><Type>3</Type><ID>3</ID>
      <ObjectName>Tylko nazwa</ObjectName><Digits>abc</Digits><Unknown>1</Unknown>
      <Sources><Count>4</Count><Component><Name>A</Name></Component></Sources></Component>)");
    TLabel label;
    TestObject o(&label);
    o.SetBoundsMM(10, 20, 30, 40);
    // Only elements that are present and readable overwrite fields, so the bounds set above and
    // the defaults survive. The ID comes from the child element, and the unknown element is
    // skipped.
    o.ReadXml(e);
    EXPECT_EQ(o.ID, 3);
    EXPECT_EQ(o.ObjectName, "Tylko nazwa");
    EXPECT_EQ(o.Digits, 2);  // "abc" is not a number
    EXPECT_EQ(o.LeftMM, 10);
    EXPECT_EQ(o.HeightMM, 40);
    EXPECT_EQ(o.Orientation, 1);
    EXPECT_EQ(o.Multiplier, "1");
    EXPECT_EQ(o.DateOffsetKind, 'd');
    EXPECT_EQ(o.Color, QColor(Qt::black));
    // Count larger than the items present reads the items there are
    EXPECT_EQ(o.Sources, QStringList{"A"});
    // There was no Separators element, so the six default entries remain.
    EXPECT_EQ(o.Separators.size(), 6);
}

TEST(BaseXml, RectanglesIgnoreValueElementsAndAlignmentCentresAfterReading)
{
    pugi::xml_document doc;
    pugi::xml_node e = Parse(doc, R"(<Component><LeftMM>5</LeftMM><TopMM>5</TopMM>
      <WidthMM>100</WidthMM><HeightMM>50</HeightMM><Orientation>3</Orientation>
      <Field>F</Field><IsDate>True</IsDate><Ask>True</Ask><HAlignment>3</HAlignment></Component>)");
    TLabel label;  // 600 x 400
    TestObject o(&label, otRectangle);
    // For a rectangle the Orientation, Field and IsDate elements are skipped. HAlignment 3 centres
    // the 100-wide box after reading, (600 - 100) / 2 = 250, while the top keeps its read value of
    // 5.
    o.ReadXml(e);
    EXPECT_EQ(o.Orientation, 1);
    EXPECT_EQ(o.Field, "");
    EXPECT_FALSE(o.IsDate);
    EXPECT_TRUE(o.Ask);  // read for every kind
    EXPECT_EQ(o.LeftMM, 250);
    EXPECT_EQ(o.TopMM, 5);
}

TEST(BaseBinary, RoundTripAtTheWritersVersion)
{
    TLabel label;
    TestObject original(&label);
    Fill(original);
    original.SetModified(true);
    BinaryWriter out;
    original.WriteBinary(out, 132);
    EXPECT_FALSE(original.Modified());
    BinaryReader in(out.data());
    TestObject read(&label);
    // The reader must get the same version the writer used; atEnd shows it read exactly the bytes
    // that were written.
    read.ReadBinary(in, 132);
    EXPECT_TRUE(in.atEnd());
    ExpectSameFields(original, read);
}

TEST(BaseBinary, OperationByteBefore132IsTheMultiplySwitch)
{
    struct {
        uint8_t kind;
        int version;
        uint8_t byte;
    } rows[] = {{3, 131, 0}, {1, 131, 1}, {3, 132, 3}, {1, 132, 1}, {0, 132, 0}};
    // Before version 132 the operation byte only says whether to multiply: kind 1 is stored as 1
    // and kind 3 as 0. From 132 on the kind itself is stored, and IsMultiplied is read back as
    // byte == 1.
    for (auto r : rows) {
        TestObject o(nullptr);
        o.KindOfOperation = r.kind;
        o.IsMultiplied = r.kind == 1;
        BinaryWriter out;
        o.WriteBinary(out, r.version);
        BinaryReader in(out.data());
        TestObject read(nullptr);
        read.ReadBinary(in, r.version);
        EXPECT_EQ(read.KindOfOperation, r.byte) << int(r.kind) << "@" << r.version;
        EXPECT_EQ(read.IsMultiplied, r.byte == 1);
    }
}

namespace {

// A record as an old program wrote it: fields up to the given version.
QByteArray OldRecord(int v)
{
    // Bytes are written in the order the reader expects at version v, with each if matching one
    // version threshold. The values are chosen so that each field's presence shows in the
    // expectations below.
    BinaryWriter w;
    // The ID exists only after version 126.
    if (v > 126)
        w.int32(9);
    // At version 100 and below the bounds are zoom-1 screen pixels; later versions store tenths,
    // here 160, 80, 320 and 162.
    for (int32_t b : {80, 40, 160, 81})
        w.int32(v <= 100 ? b : b * 2);
    w.boolean(true);
    w.string("Stary");
    w.byte(2);
    w.byte(1);
    w.int32(2);
    w.boolean(false);
    w.int32(0xFF);  // red
    if (v > 102) {
        // Two sources (the first a none word), one client, and a separator count of 0, so
        // Separators reads back empty.
        w.int32(2);
        w.string("none");
        w.string("Src");
        w.int32(1);
        w.string("Cli");
        w.int32(0);
    }
    if (v > 103)
        w.string("POLE");
    if (v > 107)
        w.byte(1);
    if (v > 108)
        w.boolean(true);
    if (v > 115) {
        w.byte(0);
        w.byte(0);
    }
    if (v > 116) {
        w.byte(1);
        w.string("3");
        w.int32(1);
    }
    // MultiplierField is present from 130 on, yet it lies between fields present from 117, so the
    // byte order does not follow version order.
    if (v >= 130)
        w.string("MF");
    if (v > 116) {
        w.boolean(true);
        w.string("dd");
        w.int32(5);
        w.byte('m');
    }
    if (v > 122)
        w.string("DOF");
    if (v > 118) {
        w.boolean(true);
        w.boolean(true);
    }
    if (v >= 120) {
        w.boolean(true);
        w.int32(8);
    }
    if (v > 130)
        w.boolean(true);
    return w.data();
}

}  // namespace

TEST(BaseBinary, ReaderHonoursEveryVersionCondition)
{
    // The versions sit on both sides of every threshold, such as 126/127 for ID and 130/131 for
    // HexCounter.
    for (int v : {100, 101, 102, 103, 104, 107, 108, 109, 115, 116, 117, 118, 119, 120, 122, 123, 126, 127,
                  129, 130, 131, 132}) {
        SCOPED_TRACE(v);
        TLabel label;
        TestObject o(&label);
        BinaryReader in(OldRecord(v));
        o.ReadBinary(in, v);
        EXPECT_TRUE(in.atEnd());
        EXPECT_EQ(o.ID, v > 126 ? 9 : 0);
        if (v <= 100) {
            // screen pixels at zoom 1: 80 -> 100, 40 -> 50, 160 -> 200, 81 -> 101.25
            EXPECT_EQ(QList<int>({o.LeftMM, o.TopMM, o.WidthMM, o.HeightMM}), QList<int>({100, 50, 200, 101}));
        } else {
            EXPECT_EQ(QList<int>({o.LeftMM, o.TopMM, o.WidthMM, o.HeightMM}), QList<int>({160, 80, 320, 162}));
        }
        EXPECT_EQ(o.ObjectName, "Stary");
        EXPECT_EQ(o.Orientation, 2);
        EXPECT_EQ(o.Color, QColor(255, 0, 0));
        if (v > 102) {
            EXPECT_EQ(o.Sources, (QStringList{TThermalObject::NoneWord(), "Src"}));
            EXPECT_EQ(o.Clients, QStringList{"Cli"});
            EXPECT_TRUE(o.Separators.isEmpty());
        } else {
            // Up to version 102 no lists are read, so the constructor's five sources and six
            // separators remain.
            EXPECT_EQ(o.Sources.size(), 5);
            EXPECT_EQ(o.Separators.size(), 6);
        }
        EXPECT_EQ(o.Field, v > 103 ? "POLE" : "");
        EXPECT_EQ(o.Side, v > 107 ? sBack : sFront);
        EXPECT_EQ(o.Mirror, v > 108);
        EXPECT_EQ(o.KindOfOperation, v > 116 ? 1 : 0);
        EXPECT_EQ(o.IsMultiplied, v > 116);
        EXPECT_EQ(o.Multiplier, v > 116 ? "3" : "1");
        EXPECT_EQ(o.Digits, v > 116 ? 1 : 2);
        EXPECT_EQ(o.MultiplierField, v >= 130 ? "MF" : "");
        EXPECT_EQ(o.IsDate, v > 116);
        EXPECT_EQ(o.DateOffsetKind, v > 116 ? 'm' : 'd');
        EXPECT_EQ(o.DateOffsetField, v > 122 ? "DOF" : "");
        EXPECT_EQ(o.Invisible, v > 118);
        EXPECT_EQ(o.LengthControl, v >= 120);
        EXPECT_EQ(o.TextLength, v >= 120 ? 8 : 0);
        EXPECT_EQ(o.HexCounter, v > 130);
    }
}

TEST(BaseBinary, CutOffRecordKeepsWhatWasReadAndHugeCountsFail)
{
    QByteArray record = OldRecord(132);
    // The cut falls two bytes before the Field text, so reading Field runs out of data. Everything
    // read before it is kept, and Field stays empty.
    record.truncate(record.indexOf("POLE") - 2);
    TLabel label;
    TestObject o(&label);
    BinaryReader in(record);
    EXPECT_THROW(o.ReadBinary(in, 132), TagoraError);
    EXPECT_EQ(o.ObjectName, "Stary");
    EXPECT_EQ(o.WidthMM, 320);
    EXPECT_EQ(o.Field, "");

    BinaryWriter w;
    w.int32(1);
    for (int i = 0; i < 4; ++i)
        w.int32(10);
    w.boolean(false);
    w.string("X");
    w.byte(1);
    w.byte(1);
    w.int32(1);
    w.boolean(false);
    w.int32(0);
    // The reader must throw here rather than try to read that many items.
    w.int32(0x7FFFFFFF);  // a source count no file can hold
    BinaryReader bad(w.data());
    TestObject p(&label);
    EXPECT_THROW(p.ReadBinary(bad, 132), TagoraError);
}

TEST(BaseBinary, VersionZeroRecord)
{
    // A version-zero record holds 16-bit pixel bounds, a name with a one-byte length, then dot
    // sizes, orientation and reversed.
    BinaryWriter w;
    for (int16_t b : {int16_t(8), int16_t(-8), int16_t(160), int16_t(4)})
        w.int16(b);
    w.boolean(true);
    w.byte(5);
    w.bytes("Cena1");
    w.byte(2);
    w.byte(3);
    w.byte(4);
    w.boolean(true);
    TLabel label;
    TestObject o(&label);
    o.Mirror = true;
    o.Color = Qt::red;
    o.SetModified(true);
    BinaryReader in(w.data());
    o.ReadOldBinary(in);
    EXPECT_TRUE(in.atEnd());
    // Bounds scale by 1.25: 8 -> 10, -8 -> -10 clamped to 0, 160 -> 200, 4 -> 5. Mirror and Color,
    // which the record lacks, are reset to false and black rather than kept, and the modified flag
    // is cleared.
    EXPECT_EQ(QList<int>({o.LeftMM, o.TopMM, o.WidthMM, o.HeightMM}), QList<int>({10, 0, 200, 5}));
    EXPECT_TRUE(o.Ask);
    EXPECT_EQ(o.ObjectName, "Cena1");
    EXPECT_EQ(o.DotSizeX, 2);
    EXPECT_EQ(o.DotSizeY, 3);
    EXPECT_EQ(o.Orientation, 4);
    EXPECT_TRUE(o.Reversed);
    EXPECT_FALSE(o.Mirror);
    EXPECT_EQ(o.Color, QColor(Qt::black));
    EXPECT_FALSE(o.Modified());
}
