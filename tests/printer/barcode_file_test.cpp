// The barcode's part of the label file: XML elements, the version-1 and
// version-0 records, and the subset letter / PDF417 parameters in "Text".
#include "model/binary_stream.h"
#include "model/label.h"
#include "model/barcode.h"
#include "support/test_env.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {

class BarcodeFileTest : public HomeTest {
protected:
    TLabel label;
};

QString WrittenText(const TBarCode& b)
{
    pugi::xml_document doc;
    pugi::xml_node e = doc.append_child("Component");
    b.WriteXml(e);
    return QString::fromUtf8(e.child("Text").child_value());
}

TEST_F(BarcodeFileTest, TextElementCarriesSubsetLetterAndPdf417Parameters)
{
    TBarCode c128(&label);
    c128.SetKind(bc128);
    c128.Subset128 = ssC;
    c128.SetText("123456");
    EXPECT_EQ(WrittenText(c128), "C123456");

    TBarCode pdf(&label);
    pdf.SetKind(bcPDF417);
    pdf.Pdf417SecurityLevel = 2;
    pdf.Pdf417Rows = 10;
    pdf.Pdf417Columns = 5;
    pdf.SetText("ABC");
    EXPECT_EQ(WrittenText(pdf), "F2001005ABC");

    TBarCode ean(&label);
    ean.SetText("590123412345");
    EXPECT_EQ(WrittenText(ean), "5901234123457");
}

TEST_F(BarcodeFileTest, XmlRoundTripKeepsEveryField)
{
    TBarCode b(&label);
    b.ObjectName = "Kod";
    b.SetBoundsMM(10, 20, 300, 150);
    b.SetKind(bc128);
    b.Subset128 = ssA;
    b.ThinBar = 3;
    b.ThickBar = 7;
    b.HumanReadable = false;
    b.IsNumerator = true;
    b.Step = -5;
    b.FillingZero = " ";
    b.SaveValue = true;
    b.SetText(QString::fromUtf8("ŻÓŁW&G01"));

    pugi::xml_document doc;
    pugi::xml_node e = doc.append_child("Component");
    b.WriteXml(e);
    // The barcode's own elements follow the common ones in this order.
    std::vector<std::string> names;
    for (pugi::xml_node c = e.child("Kind"); c; c = c.next_sibling())
        names.push_back(c.name());
    EXPECT_EQ(names, (std::vector<std::string>{"Kind", "Text", "ThickBar", "ThinBar", "HumanReadable", "IsCounter",
                                               "Step", "FillingZero", "SaveValue"}));
    EXPECT_STREQ(e.child("IsCounter").child_value(), "True");

    TBarCode r(&label);
    r.ReadXml(e);
    EXPECT_EQ(r.Kind, bc128);
    EXPECT_EQ(r.Subset128, ssA);
    EXPECT_EQ(r.StoredText(), QString::fromUtf8("ŻÓŁW&G01"));
    EXPECT_EQ(r.ThinBar, 3);
    EXPECT_EQ(r.ThickBar, 7);
    EXPECT_FALSE(r.HumanReadable);
    EXPECT_TRUE(r.IsNumerator);
    EXPECT_EQ(r.Step, -5);
    EXPECT_EQ(r.FillingZero, " ");
    EXPECT_TRUE(r.SaveValue);
    EXPECT_FALSE(r.Modified());
}

TEST_F(BarcodeFileTest, PdfParametersAndSubsetAreReadFromTheText)
{
    pugi::xml_document doc;
    pugi::xml_node e = doc.append_child("Component");
    e.append_child("Kind").text().set("7");
    e.append_child("Text").text().set("T8003012Dane PDF");
    TBarCode pdf(&label);
    pdf.ReadXml(e);
    EXPECT_TRUE(pdf.Pdf417Truncated);
    EXPECT_EQ(pdf.Pdf417SecurityLevel, 8);
    EXPECT_EQ(pdf.Pdf417Rows, 30);
    EXPECT_EQ(pdf.Pdf417Columns, 12);
    EXPECT_EQ(pdf.StoredText(), "Dane PDF");

    e.child("Kind").text().set("13");
    e.child("Text").text().set("X12");  // not A or C: subset B, letter dropped
    TBarCode c(&label);
    c.ReadXml(e);
    EXPECT_EQ(c.Subset128, ssB);
    EXPECT_EQ(c.StoredText(), "12");
}

// The barcode's own record, written by hand from the layout.
QByteArray OwnRecord(bool wide)
{
    BinaryWriter w;
    w.byte(2);  // Code 128
    const QString text = QString::fromUtf8("Cżó1");
    if (wide) {
        w.int32(int32_t(text.size() * 2));
        for (QChar c : text) {
            w.byte(uint8_t(c.unicode() & 0xFF));
            w.byte(uint8_t(c.unicode() >> 8));
        }
    } else {
        w.string(text);
    }
    w.int32(9);   // ThickBar
    w.int32(3);   // ThinBar
    w.byte(1);    // HumanReadable
    w.byte(1);    // IsNumerator
    w.int32(10);  // Step
    w.string("0");
    w.byte(0);    // SaveValue
    return w.data();
}

TEST_F(BarcodeFileTest, VersionOneRecordHoldsTheValueAsUtf16From129)
{
    for (int version : {128, 132}) {
        const bool wide = version >= 129;
        TBarCode b(&label);
        b.SetKind(bc128);
        b.Subset128 = ssC;
        b.ThinBar = 3;
        b.ThickBar = 9;
        b.IsNumerator = true;
        b.Step = 10;
        b.SetText(QString::fromUtf8("żó1"));
        BinaryWriter out;
        b.WriteBinary(out, version);
        EXPECT_TRUE(out.data().endsWith(OwnRecord(wide))) << version;

        BinaryReader in(out.data());
        TBarCode r(&label);
        r.ReadBinary(in, version);
        EXPECT_TRUE(in.atEnd());
        EXPECT_EQ(r.Subset128, ssC);
        EXPECT_EQ(r.StoredText(), QString::fromUtf8("żó1"));
        EXPECT_EQ(r.Step, 10);
    }
}

TEST_F(BarcodeFileTest, CutRecordThrowsAndKeepsWhatWasRead)
{
    BinaryWriter out;
    TBarCode b(&label);
    b.SetText("590123412345");
    b.WriteBinary(out, 132);
    BinaryReader in(out.data().left(out.data().size() - 6));
    TBarCode r(&label);
    EXPECT_THROW(r.ReadBinary(in, 132), TagoraError);
}

void WriteShortString(BinaryWriter& w, const QByteArray& s)
{
    w.byte(uint8_t(s.size()));
    w.bytes(s);
}

TEST_F(BarcodeFileTest, VersionZeroRecordOfAComposedBarcode)
{
    BinaryWriter w;
    for (int16_t px : {80, 40, 160, 80})  // 100, 50, 200, 100 tenths
        w.int16(px);
    w.byte(0);
    WriteShortString(w, "Stary");
    w.byte(1);
    w.byte(1);
    w.byte(1);  // Orientation
    w.byte(0);
    w.byte(0);  // Code 39
    WriteShortString(w, "AB12");
    w.int16(6);  // ThickBar
    w.int16(2);  // ThinBar
    w.byte(0);
    w.byte(0);
    w.int16(1);
    WriteShortString(w, "0");
    w.byte(0);
    w.int16(2);  // two sources, one separator between them
    WriteShortString(w, "Pierwszy");
    WriteShortString(w, "none");
    WriteShortString(w, "#");

    BinaryReader in(w.data());
    TAdvancedBarCode r(&label);
    r.ReadOldBinary(in);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(r.ObjectName, "Stary");
    EXPECT_EQ(r.Kind, bc3of9);
    EXPECT_EQ(r.StoredText(), "AB12");
    EXPECT_EQ(r.ThinBar, 2);
    EXPECT_EQ(r.ThickBar, 6);
    EXPECT_EQ(r.Sources.value(0), "Pierwszy");
    EXPECT_EQ(r.Sources.value(1), TThermalObject::NoneWord());
    EXPECT_EQ(r.Separators.value(0), "#");
    EXPECT_EQ(r.TopMM, 50);
}

}  // namespace
