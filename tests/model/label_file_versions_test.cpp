// Files as older program versions wrote them, built field by field.
#include "label_file_support.h"

#include "core/ini_file.h"
#include "support/test_env.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// The records below hold the common fields only, so they are read by the
// bare test kind whatever kinds the program has.
std::unique_ptr<TThermalObject> BaseOnly(int type, TLabel* label)
{
    if (type < 0 || type == 8 || type > 10)
        return nullptr;
    return std::make_unique<TestObject>(label, uint8_t(type));
}

void EmptyLists(BinaryWriter& w)
{
    w.int32(0);
    w.int32(0);
    w.int32(0);
}

// Object record of a 1.09 file: box to Mirror.
QByteArray Object109(const QString& name)
{
    BinaryWriter w;
    for (int32_t b : {10, 20, 30, 40})
        w.int32(b);
    w.boolean(false);
    w.string(name);
    w.byte(1);
    w.byte(1);
    w.int32(1);
    w.boolean(false);
    w.int32(0);
    EmptyLists(w);
    w.string("F");
    w.byte(0);
    w.boolean(true);
    return w.data();
}

QByteArray Header109()
{
    BinaryWriter w;
    w.float64(1.09);
    w.byte(1);
    w.int32(60);  // whole millimetres
    w.int32(40);
    w.float64(1.0);
    w.int32(12);
    w.int32('G');  // speed character
    w.int32(2);
    w.byte(1);
    w.int32(0);  // cutter offset 0 reads as 127
    w.int32(200);
    w.byte(1);
    w.int32(2);
    w.int32(30);  // v > 100: gap, shift, direction
    w.int32(5);
    w.int32(1);
    w.string("");  // v > 103: database
    w.boolean(true);  // v > 104: quantity from the database
    w.string("SZT");
    w.byte(9);  // v >= 106: printer
    return w.data();
}

QByteArray File127(int printer, int speedCharacter)
{
    BinaryWriter w;
    w.float64(1.27);
    w.byte(2);
    w.int32(500);
    w.int32(300);
    w.float64(1.0);
    w.int32(8);
    w.int32(speedCharacter);
    w.int32(1);
    w.byte(0);
    w.int32(30);
    w.int32(0);
    w.byte(0);
    w.int32(1);
    w.int32(0);
    w.int32(0);
    w.int32(0);
    w.string("");
    w.string("T");  // v > 110: table
    w.boolean(false);
    w.string("");
    w.boolean(false);  // v > 124
    w.byte(uint8_t(printer));
    w.int32(2);  // v > 111: port number
    w.string("COM2:");  // v >= 126
    w.boolean(true);  // v > 112: read-only, weighing
    w.boolean(true);
    w.int32(3);
    w.boolean(false);
    w.boolean(true);
    w.string("w.dat");
    w.boolean(false);
    w.float64(1.5);
    w.float64(0.5);
    w.boolean(true);
    w.int32(1);  // v >= 115: pixel sizes
    w.int32(2);
    w.boolean(true);  // v > 117: native
    w.boolean(true);  // v > 126: print log
    w.boolean(false);
    w.string("a.log");
    w.boolean(false);
    w.string("");
    w.string(";");
    w.string("");
    w.int32(1);
    w.int32(0);
    w.string("f");
    // one barcode record of 1.27: ID first
    w.byte(otBarCode);
    w.int32(6);
    for (int32_t b : {10, 20, 30, 40})
        w.int32(b);
    w.boolean(false);
    w.string("Kod");
    w.byte(1);
    w.byte(1);
    w.int32(2);
    w.boolean(false);
    w.int32(0);
    EmptyLists(w);
    w.string("EAN");
    w.byte(1);  // side
    w.boolean(false);
    w.byte(0);
    w.byte(0);
    w.byte(1);  // operation, multiplier, digits
    w.string("2");
    w.int32(0);
    w.boolean(false);  // date
    w.string("");
    w.int32(0);
    w.byte('d');
    w.string("");  // v > 122
    w.boolean(false);
    w.boolean(true);  // blocked
    w.boolean(true);  // v >= 120
    w.int32(13);
    return w.data();
}

class OldFiles : public HomeTest {
protected:
    ScopedRecordingPrompter prompts;
};

}  // namespace

TEST_F(OldFiles, Version109)
{
    TIniFile::Program().WriteInteger("Settings", "HPixelSize", 2);
    QByteArray bytes = Header109();
    bytes += char(otNumerator) + Object109("Licznik") + char(otRectangle) + Object109("Ramka");
    TLabel label;
    ReadLabelRecord(label, bytes, home.file("old.tgl"), BaseOnly);
    EXPECT_EQ(label.WidthMM, 600);
    EXPECT_EQ(label.HeightMM, 400);
    EXPECT_EQ(label.PrintSpeed, 4);  // 'G'
    EXPECT_EQ(label.CutterOffset, 127);
    EXPECT_EQ(label.ColumnGap, 30);
    EXPECT_EQ(label.PrintDirection, 1);
    EXPECT_TRUE(label.QuantityFromDatabase);
    EXPECT_EQ(label.QuantityField, "SZT");
    EXPECT_EQ(label.AccessTableName, "");
    EXPECT_EQ(label.Printer, 9);
    EXPECT_EQ(label.DPI, 0);  // model 9 prints at 203 dpi
    EXPECT_EQ(label.HPixelSize, 2);  // from the settings before 1.15
    EXPECT_EQ(label.VPixelSize, 1);
    EXPECT_EQ(label.Port.Name, "LPT1:");
    EXPECT_EQ(label.AttributeCommand, QByteArray("A1\r"));
    EXPECT_DOUBLE_EQ(label.Version, 1.32);
    ASSERT_EQ(label.Objects().size(), 2u);
    EXPECT_EQ(label.Objects()[1]->ObjectName, "Ramka");
    EXPECT_TRUE(label.Objects()[1]->Mirror);
    EXPECT_EQ(label.Objects()[0]->ID, 0);  // files before 1.27 have no ids
    EXPECT_EQ(label.Objects()[1]->ID, 1);
    EXPECT_TRUE(prompts->prompts.empty());
}

TEST_F(OldFiles, Version127WithTheTscSpeedCharacters)
{
    struct {
        int printer;
        int character;
        int speed;
    } rows[] = {{24, '1', 18}, {25, '2', 18}, {25, 'Z', 3}, {9, 'S', 10}};
    for (auto r : rows) {
        TLabel label;
        ReadLabelRecord(label, File127(r.printer, r.character), home.file("a.tgl"), BaseOnly);
        EXPECT_EQ(label.PrintSpeed, r.speed) << r.printer << char(r.character);
    }
    TLabel label;
    ReadLabelRecord(label, File127(24, '1'), home.file("a.tgl"), BaseOnly);
    EXPECT_EQ(label.WidthMM, 500);
    EXPECT_EQ(label.AccessTableName, "T");
    EXPECT_TRUE(label.ReadOnly);
    EXPECT_EQ(label.Weighing.ScalesPort, 3);
    EXPECT_DOUBLE_EQ(label.Weighing.UpperThreshold, 1.5);
    EXPECT_EQ(label.VPixelSize, 2);
    EXPECT_TRUE(label.Native);
    EXPECT_TRUE(label.SaveToLog.Active);
    ASSERT_EQ(label.SaveToLog.Elements.size(), 1u);
    EXPECT_EQ(label.SaveToLog.Elements[0].Format, "f");
    ASSERT_EQ(label.Objects().size(), 1u);
    const TThermalObject& code = *label.Objects()[0];
    EXPECT_EQ(code.ID, 6);
    EXPECT_EQ(code.ObjectName, "Kod");
    EXPECT_EQ(code.Field, "EAN");
    EXPECT_EQ(code.Side, sBack);
    EXPECT_TRUE(code.IsMultiplied);
    EXPECT_TRUE(code.Blocked);
    EXPECT_EQ(code.TextLength, 13);
    EXPECT_FALSE(code.Visible());  // front side is showing
    EXPECT_TRUE(prompts->prompts.empty());
}

TEST_F(OldFiles, PrinterAndPortOfALoadedLabel)
{
    struct Case {
        const char* what;
        bool portWithLabel, global;
        const char* iniPortName;
        int iniPort;  // 0: not set
        const char* port;
        int printer;
    } rows[] = {
        {"defaults: the program's port, the file's model", false, false, nullptr, 0, "LPT1:", 24},
        {"port with the label", true, false, nullptr, 0, "COM2:", 24},
        {"program port name", false, false, "LPT2:", 0, "LPT2:", 24},
        {"program port number only", false, false, "", 3, "COM3:", 24},
        {"program port number of a printer port", false, false, "", 6, "LPT2:", 24},
        {"a number that names no port", false, false, "", 9, "LPT1:", 24},
        {"one printer for every label", false, true, nullptr, 0, "LPT1:", 7},
    };
    for (const Case& c : rows) {
        ScopedProgramHome fresh;
        TIniFile ini = TIniFile::Program();
        ini.WriteBool("Settings", "PortWithLabel", c.portWithLabel);
        ini.WriteBool("Settings", "UseGlobalPrinter", c.global);
        ini.WriteString("Settings", "GlobalPrinter", "Citizen CLP 6401 (400 dpi)");
        if (c.iniPortName)
            ini.WriteString("Settings", "PortName", c.iniPortName);
        if (c.iniPort)
            ini.WriteInteger("Settings", "Port", c.iniPort);
        ini.WriteInteger("Scales", "LabelsNumber", 4);
        TLabel label;
        ReadLabelRecord(label, File127(24, '1'), fresh.file("a.tgl"), BaseOnly);
        EXPECT_EQ(label.Port.Name, c.port) << c.what;
        EXPECT_EQ(label.Printer, c.printer) << c.what;
        EXPECT_EQ(label.DPI, c.global ? 3 : 0) << c.what;
        EXPECT_EQ(label.Weighing.LabelsNumber, 4);
    }
}

TEST_F(OldFiles, DotSizesOutsideOneDigitReadAsOne)
{
    QByteArray bytes = File127(9, '1');
    // HPixelSize and VPixelSize follow the weighing group
    const qsizetype at = bytes.indexOf("w.dat") + 5 + 1 + 8 + 8 + 1;
    BinaryWriter sizes;
    sizes.int32(1869636354);
    sizes.int32(0);
    bytes.replace(at, 8, sizes.data());
    TLabel label;
    ReadLabelRecord(label, bytes, home.file("a.tgl"), BaseOnly);
    EXPECT_EQ(label.HPixelSize, 1);
    EXPECT_EQ(label.VPixelSize, 1);
}

TEST_F(OldFiles, EplModelsPrintWithDotSizeOne)
{
    TIniFile::Program().WriteBool("Settings", "UseGlobalPrinter", true);
    TIniFile::Program().WriteString("Settings", "GlobalPrinter", "Zebra 2746e (200 dpi)");
    TLabel label;
    ReadLabelRecord(label, File127(24, '1'), home.file("a.tgl"), BaseOnly);
    ASSERT_TRUE(IsEpl(label.Printer));
    EXPECT_EQ(label.VPixelSize, 1);
    EXPECT_EQ(label.HPixelSize, 1);
}

TEST_F(OldFiles, VersionZeroImport)
{
    BinaryWriter w;
    w.byte(1);
    w.int16(50);
    w.int16(30);
    w.float64(0.5);
    w.int16(9);
    w.byte('C');
    w.int16(3);
    w.byte(1);
    w.int16(-1);  // not used
    w.int16(150);
    w.byte(0);
    w.int16(2);
    w.byte(otNumerator);
    for (int16_t b : {int16_t(8), int16_t(16), int16_t(80), int16_t(24)})
        w.int16(b);
    w.boolean(true);
    w.byte(3);
    w.bytes("Nr1");
    w.byte(1);
    w.byte(2);
    w.byte(2);
    w.boolean(false);
    TLabel label;
    ReadLabelV0(label, w.data(), home.file("old.etk"), BaseOnly);
    EXPECT_EQ(label.WidthMM, 500);
    EXPECT_EQ(label.HeightMM, 300);
    EXPECT_DOUBLE_EQ(label.Zoom, 0.5);
    EXPECT_EQ(label.HeadHeat, 9);
    EXPECT_EQ(label.PrintSpeed, 2);
    EXPECT_EQ(label.NoOfCopies, 3);
    EXPECT_EQ(label.CutterOffset, 127);
    EXPECT_EQ(label.OffsetY, 150);
    EXPECT_EQ(label.Columns, 2);
    EXPECT_EQ(label.Printer, 1);  // resolution code 1: the 290 dpi model
    EXPECT_EQ(label.Port.Name, "COM1:");
    ASSERT_EQ(label.Objects().size(), 1u);
    const TThermalObject& o = *label.Objects()[0];
    EXPECT_EQ(o.ObjectName, "Nr1");
    EXPECT_EQ(QList<int>({o.LeftMM, o.TopMM, o.WidthMM, o.HeightMM}), QList<int>({10, 20, 100, 30}));
    EXPECT_EQ(o.Orientation, 2);

    ScopedProgramHome other;
    TIniFile::Program().WriteInteger("Settings", "Port", 7);
    TLabel lpt;
    ReadLabelV0(lpt, w.data(), other.file("old.etk"), BaseOnly);
    EXPECT_EQ(lpt.Port.Name, "LPT3:");
}

TEST_F(OldFiles, BrokenObjectListsKeepWhatWasRead)
{
    const QByteArray whole = File127(9, '1');
    // cut in the middle of the barcode's name
    TLabel cut;
    ReadLabelRecord(cut, whole.left(whole.indexOf("Kod") + 1), home.file("a.tgl"), BaseOnly);
    ASSERT_EQ(cut.Objects().size(), 1u);
    EXPECT_EQ(cut.Objects()[0]->ID, 6);
    EXPECT_EQ(cut.Objects()[0]->WidthMM, 30);
    ASSERT_EQ(prompts->prompts.size(), 1u);
    EXPECT_EQ(prompts->prompts[0].caption, "Uwaga");

    // type code 8 names no kind: the list ends there
    TLabel unknown;
    QByteArray bytes = whole;
    bytes += char(8);
    bytes += QByteArray(40, 'x');
    ReadLabelRecord(unknown, bytes, home.file("a.tgl"), BaseOnly);
    EXPECT_EQ(unknown.Objects().size(), 1u);
    EXPECT_EQ(prompts->prompts.size(), 2u);

    // a header that ends early is not a label
    TLabel header;
    EXPECT_THROW(ReadLabelRecord(header, whole.left(30), home.file("a.tgl"), BaseOnly), TagoraError);
    BinaryWriter nan;
    nan.float64(std::numeric_limits<double>::quiet_NaN());
    EXPECT_THROW(ReadLabelRecord(header, nan.data() + whole.mid(8), home.file("a.tgl"), BaseOnly), TagoraError);
}

TEST_F(OldFiles, DuplicateIdsAreReplacedInLabelOrder)
{
    TLabel label;
    for (int id : {2, 2, 0, 5, 0, -1}) {
        TThermalObject* o = label.Add(BaseOnly(otNumerator, &label));
        o->ID = id;
    }
    TLabel read;
    ReadLabelRecord(read, WriteLabelRecord(label), home.file("a.tgl"), BaseOnly);
    QList<int> ids;
    for (const auto& o : read.Objects())
        ids << o->ID;
    EXPECT_EQ(ids, QList<int>({2, 1, 0, 5, 3, 4}));
}

TEST_F(OldFiles, AbsurdSizesAreClampedNotOverflowed)
{
    BinaryWriter w;
    w.float64(1.09);
    w.byte(0);
    w.int32(825241649);  // whole millimetres: ten times that does not fit
    w.int32(-825241649);
    QByteArray bytes = w.data() + Header109().mid(17);
    bytes += char(otNumerator);
    BinaryWriter o;
    for (int32_t b : {INT32_MAX, INT32_MIN, INT32_MAX, 7})
        o.int32(b);
    bytes += o.data() + Object109("X").mid(16);
    TLabel label;
    ReadLabelRecord(label, bytes, home.file("a.tgl"), BaseOnly);
    EXPECT_EQ(label.WidthMM, TThermalObject::kMaxGeometry);
    EXPECT_EQ(label.HeightMM, -TThermalObject::kMaxGeometry);
    ASSERT_EQ(label.Objects().size(), 1u);
    EXPECT_EQ(label.Objects()[0]->WidthMM, TThermalObject::kMaxGeometry);
    EXPECT_EQ(label.Objects()[0]->LeftMM, 0);
}
