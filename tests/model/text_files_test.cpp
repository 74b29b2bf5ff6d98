#include "core/code_page.h"
#include "model/binary_stream.h"
#include "model/object_factory.h"
#include "text_fixture.h"

#include <pugixml.hpp>

namespace {

class TextFiles : public TextLabelTest {
protected:
    TNumerator* Sample()
    {
        TNumerator* n = AddText(QStringLiteral("Partia"), QString());
        n->Font = pf3;
        n->Size = 14;
        n->Gap = 2;
        n->SlashZero = true;
        n->Justification = tjRight;
        n->TextLength = 9;
        n->DotSizeX = 2;
        n->DotSizeY = 3;
        n->IsNumerator = true;
        n->Step = -5;
        n->Base36 = true;
        n->FillingZero = QStringLiteral("*");
        n->SaveValue = true;
        n->HexCounter = true;
        n->Orientation = 2;
        n->SetBoundsMM(120, 40, 10, 10);
        n->SetText(QStringLiteral("Żółć 0F"));
        return n;
    }

    // XML carries neither the text's own magnification pair; records before
    // 1.27 carry no justification.
    static void ExpectSameText(const TNumerator& a, const TNumerator& b, bool withJustification = true,
                               bool withTextDotSize = true)
    {
        EXPECT_EQ(b.Type, a.Type);
        EXPECT_EQ(b.GetText(), a.GetText());
        EXPECT_EQ(b.ObjectName, a.ObjectName);
        EXPECT_EQ(b.Font, a.Font);
        EXPECT_EQ(b.Size, a.Size);
        EXPECT_EQ(b.Gap, a.Gap);
        EXPECT_EQ(b.SlashZero, a.SlashZero);
        if (withJustification)
            EXPECT_EQ(b.Justification, a.Justification);
        if (withTextDotSize) {
            EXPECT_EQ(b.DotSizeX, a.DotSizeX);
            EXPECT_EQ(b.DotSizeY, a.DotSizeY);
        }
        EXPECT_EQ(b.IsNumerator, a.IsNumerator);
        EXPECT_EQ(b.Step, a.Step);
        EXPECT_EQ(b.Base36, a.Base36);
        EXPECT_EQ(b.FillingZero, a.FillingZero);
        EXPECT_EQ(b.SaveValue, a.SaveValue);
        EXPECT_EQ(b.Orientation, a.Orientation);
        EXPECT_EQ(b.LeftMM, a.LeftMM);
        EXPECT_EQ(b.TopMM, a.TopMM);
        EXPECT_EQ(b.WidthMM, a.WidthMM);
        EXPECT_EQ(b.HeightMM, a.HeightMM);
        EXPECT_FALSE(b.Modified());
    }

    std::unique_ptr<TThermalObject> ThroughXml(const TThermalObject& o)
    {
        pugi::xml_document doc;
        pugi::xml_node e = doc.append_child("Component");
        o.WriteXml(e);
        auto read = CreateObject(e.child("Type").text().as_int(), &label);
        EXPECT_TRUE(read);
        if (read)
            read->ReadXml(e);
        return read;
    }

    std::unique_ptr<TThermalObject> ThroughRecord(const TThermalObject& o, int version)
    {
        BinaryWriter out;
        o.WriteBinary(out, version);
        auto read = CreateObject(o.Type, &label);
        BinaryReader in(out.data());
        read->ReadBinary(in, version);
        EXPECT_TRUE(in.atEnd());
        return read;
    }
};

TEST_F(TextFiles, XmlRoundTrip)
{
    TNumerator* n = Sample();
    auto read = ThroughXml(*n);
    ExpectSameText(*n, static_cast<TNumerator&>(*read), true, false);
    EXPECT_TRUE(read->HexCounter);
    EXPECT_EQ(read->GetText(), QStringLiteral("  Żółć 0F"));
}

TEST_F(TextFiles, XmlElementsOfTheTextPart)
{
    TNumerator* n = Sample();
    pugi::xml_document doc;
    pugi::xml_node e = doc.append_child("Component");
    n->WriteXml(e);
    // The text's own elements follow the common ones, in this order.
    QStringList tail;
    for (pugi::xml_node c = e.child("Blocked").next_sibling(); c; c = c.next_sibling())
        tail << QString::fromUtf8(c.name());
    EXPECT_EQ(tail.join(u','), QStringLiteral("Text,Font,IsCounter,Gap,Size,SlashZero,Justification,Step,Base36,"
                                              "FillingZero,SaveValue"));
    EXPECT_STREQ(e.child("IsCounter").child_value(), "True");
    EXPECT_STREQ(e.child("Type").child_value(), "3");
}

TEST_F(TextFiles, RecordRoundTripsAcrossVersions)
{
    TNumerator* n = Sample();
    for (int version : {132, 129}) {
        auto read = ThroughRecord(*n, version);
        ExpectSameText(*n, static_cast<TNumerator&>(*read));
    }
    // Before 1.29 the value is single-byte text, before 1.27 there is no
    // justification byte.
    auto old = ThroughRecord(*n, 126);
    ExpectSameText(*n, static_cast<TNumerator&>(*old), false);
    EXPECT_EQ(static_cast<TNumerator&>(*old).Justification, tjNone);
}

TEST_F(TextFiles, WideTextIsUtf16InNewRecords)
{
    TNumerator* n = AddText(QStringLiteral("A"), QStringLiteral("ąβ"));
    BinaryWriter out;
    n->WriteBinary(out, 132);
    EXPECT_TRUE(out.data().contains(QByteArray("\x04\x00\x00\x00\x05\x01\xB2\x03", 8)));
}

TEST_F(TextFiles, DateTimeObjectsKeepTheirTypeCode)
{
    auto* d = AddText<TDateTimeTxt>(QStringLiteral("Zegar"), QStringLiteral("VW:Za"));
    auto viaXml = ThroughXml(*d);
    ASSERT_TRUE(dynamic_cast<TDateTimeTxt*>(viaXml.get()));
    EXPECT_EQ(viaXml->GetText(), QStringLiteral("VW:Za"));
    auto viaRecord = ThroughRecord(*d, 132);
    ASSERT_TRUE(dynamic_cast<TDateTimeTxt*>(viaRecord.get()));
    EXPECT_EQ(viaRecord->Type, otDateTimeTxt);
}

TEST_F(TextFiles, AdvancedNumeratorKeepsItsSource)
{
    AddText(QStringLiteral("Src"), QStringLiteral("5"));
    auto* a = AddText<TAdvancedNumerator>(QStringLiteral("Wynik"), QStringLiteral("10"));
    a->Sources[0] = QStringLiteral("Src");
    a->KindOfOperation = 1;
    a->Multiplier = QStringLiteral("2");
    auto read = ThroughXml(*a);
    ASSERT_TRUE(read && read->IsAdvanced());
    EXPECT_EQ(read->Sources.first(), QStringLiteral("Src"));
    EXPECT_EQ(read->KindOfOperation, 1);
    EXPECT_EQ(read->GetText(), QStringLiteral("10"));
}

void ShortString(BinaryWriter& w, const QString& s)
{
    const QByteArray b = ToCp1250(s);
    w.byte(uint8_t(b.size()));
    w.bytes(b);
}

TEST_F(TextFiles, VersionZeroRecord)
{
    BinaryWriter w;
    for (int16_t px : {80, 16, 40, 8})  // screen pixels: 100, 20, 50, 10 tenths of a mm
        w.int16(px);
    w.byte(1);                                   // Ask
    ShortString(w, QStringLiteral("Stary"));
    w.byte(2);                                   // DotSizeX
    w.byte(2);                                   // DotSizeY
    w.byte(1);                                   // Orientation
    w.byte(0);                                   // Reversed
    ShortString(w, QStringLiteral("Łódź 12"));   // Text
    w.byte(5);                                   // Font
    w.byte(1);                                   // IsNumerator
    w.int16(10);                                 // Size
    w.byte(4);                                   // the text's DotSizeX
    w.byte(5);                                   // the text's DotSizeY
    w.byte(1);                                   // SlashZero
    w.int16(-2);                                 // Step
    w.byte(0);                                   // Base36
    ShortString(w, QStringLiteral("0"));         // FillingZero
    w.byte(1);                                   // SaveValue
    // The advanced kind: two sources and one separator.
    BinaryWriter adv;
    adv.bytes(w.data());
    adv.int16(2);
    ShortString(adv, QStringLiteral("Src"));
    ShortString(adv, QStringLiteral("none"));
    ShortString(adv, QStringLiteral("-"));

    auto plain = CreateObject(otNumerator, &label);
    BinaryReader in(w.data());
    plain->ReadOldBinary(in);
    EXPECT_TRUE(in.atEnd());
    auto& n = static_cast<TNumerator&>(*plain);
    EXPECT_EQ(n.ObjectName, QStringLiteral("Stary"));
    EXPECT_EQ(n.GetText(), QStringLiteral("Łódź 12"));
    EXPECT_EQ(n.Font, pf5);
    EXPECT_EQ(n.Size, 10);
    EXPECT_EQ(n.DotSizeX, 4);
    EXPECT_EQ(static_cast<TThermalObject&>(n).DotSizeX, 2);
    EXPECT_TRUE(n.SlashZero);
    EXPECT_TRUE(n.IsNumerator);
    EXPECT_EQ(n.Step, -2);
    EXPECT_TRUE(n.SaveValue);
    EXPECT_EQ(n.LeftMM, 100);
    EXPECT_EQ(n.TopMM, 20);

    auto advanced = CreateObject(otAdvancedNumerator, &label);
    BinaryReader in2(adv.data());
    advanced->ReadOldBinary(in2);
    EXPECT_TRUE(in2.atEnd());
    EXPECT_EQ(advanced->Sources[0], QStringLiteral("Src"));
    EXPECT_EQ(advanced->Sources[1], TThermalObject::NoneWord());
    EXPECT_EQ(advanced->Separators[0], QStringLiteral("-"));
}

TEST_F(TextFiles, TruncatedRecordIsAnErrorNotACrash)
{
    TNumerator* n = Sample();
    BinaryWriter out;
    n->WriteBinary(out, 132);
    auto read = CreateObject(otNumerator, &label);
    BinaryReader in(out.data().left(out.data().size() - 3));
    EXPECT_THROW(read->ReadBinary(in, 132), TagoraError);
}

} // namespace
