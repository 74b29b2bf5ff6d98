#include "label_file_support.h"

#include "core/ini_file.h"
#include "model/advanced_numerator.h"
#include "model/label_load.h"
#include "model/numerator.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace {

class LabelFileTest : public HomeTest {
protected:
    void SetUp() override
    {
        // the port stored with the label is what a round trip must keep
        TIniFile::Program().WriteBool("Settings", "PortWithLabel", true);
    }
    ScopedRecordingPrompter prompts;
};

std::unique_ptr<TLabel> FullLabel()
{
    auto label = std::make_unique<TLabel>();
    FillLabelProperties(*label);
    AddEveryKind(*label);
    return label;
}

// Some kinds work out part of their state on reading (a text measures its
// box): the label as the reader leaves it is what must survive unchanged.
std::unique_ptr<TLabel> Settled(bool xml)
{
    std::unique_ptr<TLabel> built = FullLabel();
    auto settled = std::make_unique<TLabel>();
    if (xml)
        ReadLabelXml(*settled, WriteLabelXml(*built), "settle.xml", TestCreate);
    else
        ReadLabelRecord(*settled, WriteLabelRecord(*built), "settle.tgl", TestCreate);
    // common fields the reader must keep whatever the kind
    EXPECT_EQ(settled->Objects().size(), built->Objects().size());
    for (size_t i = 0; i < built->Objects().size() && i < settled->Objects().size(); ++i) {
        const TThermalObject& a = *built->Objects()[i];
        const TThermalObject& b = *settled->Objects()[i];
        EXPECT_EQ(a.Type, b.Type);
        EXPECT_EQ(a.ID, b.ID);
        EXPECT_EQ(a.ObjectName, b.ObjectName);
        EXPECT_EQ(a.LeftMM, b.LeftMM);
        EXPECT_EQ(a.TopMM, b.TopMM);
        EXPECT_EQ(a.Orientation, b.Orientation);
        EXPECT_EQ(a.Field, b.Field);
        EXPECT_EQ(a.Side, b.Side);
        EXPECT_EQ(a.Blocked, b.Blocked);
    }
    return settled;
}

}  // namespace

TEST_F(LabelFileTest, RecordFormatRoundTripKeepsEverything)
{
    std::unique_ptr<TLabel> original = Settled(false);
    original->Modified = true;
    const QByteArray bytes = WriteLabelRecord(*original);
    TLabel read;
    ReadLabelRecord(read, bytes, home.file("a.tgl"), TestCreate);
    ExpectSameLabelProperties(*original, read);
    ExpectSameObjects(*original, read);
    EXPECT_EQ(read.DPI, 2);  // the 300 dpi class of model 14
    EXPECT_EQ(read.AttributeCommand, QByteArray("A1\r"));
    EXPECT_FALSE(read.IsModified());
    EXPECT_FALSE(read.NeverSaved);
    // The label is the one owner of its port and model (its driver reads
    // them from here).
    EXPECT_EQ(read.Port.Name, "COM3:");
    EXPECT_EQ(read.Port.Number, 3);
    EXPECT_EQ(read.Printer, 14);
    EXPECT_DOUBLE_EQ(read.Zoom, 2.0);  // the saved view zoom stays with the label
    EXPECT_TRUE(prompts->prompts.empty());
    // the same label written again gives the same bytes
    EXPECT_EQ(WriteLabelRecord(read), bytes);
}

TEST_F(LabelFileTest, XmlRoundTripKeepsEverything)
{
    std::unique_ptr<TLabel> original = Settled(true);
    const QByteArray bytes = WriteLabelXml(*original);
    TLabel read;
    ReadLabelXml(read, bytes, home.file("a.xml"), TestCreate);
    ExpectSameLabelProperties(*original, read);
    ExpectSameObjects(*original, read);
    EXPECT_EQ(read.Port.Name, "COM3:");
    EXPECT_TRUE(prompts->prompts.empty());
    EXPECT_EQ(WriteLabelXml(read), bytes);
}

TEST_F(LabelFileTest, XmlKeepsValuesMadeOfBlanks)
{
    TLabel label;
    label.SaveToLog.DividingChar = " ";
    label.SaveToLog.DelimitingChar = "\t";
    label.SaveToLog.Elements = {{1, " "}};
    auto* counter = static_cast<TNumerator*>(label.Add(std::make_unique<TNumerator>(&label)));
    counter->ObjectName = "Nr";
    counter->SetText("  ");
    counter->FillingZero = " ";
    auto* joined = static_cast<TAdvancedNumerator*>(label.Add(std::make_unique<TAdvancedNumerator>(&label)));
    joined->ObjectName = "Razem";
    joined->Separators = QStringList{" ", "  \t"};
    const QString path = home.file("blanks.xml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(WriteLabelXml(label));
    file.close();
    // Read from the file, and once more from what that reading writes.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        file.close();
        TLabel read;
        ReadLabelXml(read, bytes, path, TestCreate);
        EXPECT_EQ(read.SaveToLog.DividingChar, " ");
        EXPECT_EQ(read.SaveToLog.DelimitingChar, "\t");
        ASSERT_EQ(read.SaveToLog.Elements.size(), 1u);
        EXPECT_EQ(read.SaveToLog.Elements[0].Format, " ");
        ASSERT_EQ(read.Objects().size(), 2u);
        EXPECT_EQ(read.Objects()[0]->GetText(), "  ");
        EXPECT_EQ(read.Objects()[0]->FillingZero, " ");
        EXPECT_EQ(read.Objects()[1]->Separators.mid(0, 2), (QStringList{" ", "  \t"}));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(WriteLabelXml(read));
        file.close();
    }
    EXPECT_TRUE(prompts->prompts.empty());
}

TEST_F(LabelFileTest, XmlLayout)
{
    std::unique_ptr<TLabel> label = FullLabel();
    const QByteArray bytes = WriteLabelXml(*label);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"windows-1250\"?>"));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(bytes.constData(), bytes.size(), pugi::parse_default, pugi::encoding_latin1));
    pugi::xml_node root = doc.document_element();
    EXPECT_STREQ(root.name(), "nvxLABEL");
    EXPECT_STREQ(root.attribute("version").value(), "2.97");
    QStringList names;
    for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling())
        names << c.name();
    EXPECT_EQ(names, (QStringList{"Version", "DPI", "WidthMM", "HeightMM", "Zoom", "HeadHeat", "PrintSpeed",
                                  "NoOfCopies", "PaperKind", "CutterOffset", "OffsetY", "PaintMode", "Columns",
                                  "ColumnGap", "ColumnYShift", "PrintDirection", "FullDatabaseName",
                                  "ADOConnectionString", "AccessTableName", "QuantityFromDatabase", "QuantityField",
                                  "ColumnNamesInFirstRow", "Printer", "PortName", "ReadOnly", "Weighing",
                                  "ScalesPort", "WeightToFile", "FilenameAuto", "WeightFilename", "CheckThresholds",
                                  "UpperThreshold", "LowerThreshold", "PrintAfterCheck", "HPixelSize", "VPixelSize",
                                  "Native", "SaveToLog", "Components"}));
    QStringList log;
    for (pugi::xml_node c = root.child("SaveToLog").first_child(); c; c = c.next_sibling())
        log << c.name();
    EXPECT_EQ(log, (QStringList{"Active", "UseGlobalFilename", "Filename", "AutoFilename", "FilenameFormat",
                                "DividingChar", "DelimitingChar", "DividingChar", "Elements"}));
    pugi::xml_node elements = root.child("SaveToLog").child("Elements");
    EXPECT_STREQ(elements.child_value("Count"), "2");
    EXPECT_STREQ(elements.child("Element").attribute("ID").value(), "3");
    EXPECT_STREQ(elements.child("Element").child_value("Format"), "%s");
    pugi::xml_node components = root.child("Components");
    EXPECT_STREQ(components.child_value("Count"), "10");
    EXPECT_STREQ(components.child("Component").child_value("Type"), "0");
    EXPECT_STREQ(root.child_value("Version"), "1.32");
    EXPECT_STREQ(root.child_value("ReadOnly"), "True");
}

TEST_F(LabelFileTest, XmlBytesFollowTheEncodingSetting)
{
    TLabel label;
    label.QuantityField = QString::fromUtf8("Łódź ж");  // ж has no place in windows-1250
    QByteArray bytes = WriteLabelXml(label);
    EXPECT_TRUE(bytes.contains("\xA3\xF3\x64\x9F &#1078;"));
    TLabel read;
    ReadLabelXml(read, bytes, "x.xml", TestCreate);
    EXPECT_EQ(read.QuantityField, label.QuantityField);

    TIniFile::Program().WriteString("Settings", "XMLEncoding", "UTF-8");
    bytes = WriteLabelXml(label);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE(bytes.contains(label.QuantityField.toUtf8()));
    TLabel utf8;
    ReadLabelXml(utf8, bytes, "x.xml", TestCreate);
    EXPECT_EQ(utf8.QuantityField, label.QuantityField);

    // an editor that saved the file as UTF-8 without touching the declaration
    bytes.replace("encoding=\"UTF-8\"", "encoding=\"windows-1250\"");
    TLabel edited;
    ReadLabelXml(edited, bytes, "x.xml", TestCreate);
    EXPECT_EQ(edited.QuantityField, label.QuantityField);

    TIniFile::Program().WriteString("Settings", "XMLEncoding", "no-such-encoding");
    bytes = WriteLabelXml(label);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
}

TEST_F(LabelFileTest, XmlReadsByNameAndKeepsDefaultsForWhatIsMissing)
{
    const QByteArray xml = R"(<?xml version="1.0" encoding="windows-1250"?>
<nvxLABEL version="2.97">
  <Components><Count>5</Count>
    <Component ID="0"><Type>3</Type><ID>0</ID><ObjectName>A</ObjectName></Component>
    <Component ID="0"><Type>8</Type><ID>0</ID><ObjectName>Unknown</ObjectName></Component>
    <Component ID="0"><Type>6</Type><ID>0</ID><ObjectName>B</ObjectName></Component>
  </Components>
  <HeightMM>250</HeightMM>
  <CutterOffset>0</CutterOffset>
  <Zoom>0,5</Zoom>
</nvxLABEL>)";
    TLabel read;
    ReadLabelXml(read, xml, "x.xml", TestCreate);
    EXPECT_EQ(read.HeightMM, 250);
    EXPECT_EQ(read.WidthMM, 600);
    EXPECT_EQ(read.CutterOffset, 127);
    EXPECT_DOUBLE_EQ(read.Zoom, 0.5);
    EXPECT_EQ(read.HeadHeat, 15);
    // Count says 5: the two readable elements present are read, the unknown
    // kind is reported and skipped
    ASSERT_EQ(read.Objects().size(), 2u);
    EXPECT_EQ(read.Objects()[1]->Type, otDateTimeTxt);
    EXPECT_EQ(read.Objects()[1]->ID, 1);  // duplicate id replaced
    ASSERT_EQ(prompts->prompts.size(), 1u);
    EXPECT_TRUE(prompts->prompts[0].text.contains("8"));
}

TEST_F(LabelFileTest, XmlThatIsNotALabelIsAnError)
{
    TLabel label;
    EXPECT_THROW(ReadLabelXml(label, "<other/>", "x.xml", TestCreate), TagoraError);
    EXPECT_THROW(ReadLabelXml(label, "<nvxLABEL><Version>", "x.xml", TestCreate), TagoraError);
    EXPECT_THROW(ReadLabelXml(label, "", "x.xml", TestCreate), TagoraError);
}

TEST_F(LabelFileTest, DatabaseNameOfAFoxProTable)
{
    TLabel label;
    label.FullDatabaseName = "C:\\dane\\towary.DBF";
    label.FoxPro = true;
    const QByteArray bytes = WriteLabelRecord(label);
    EXPECT_TRUE(bytes.contains("C:\\dane\\towary.DFP"));
    TLabel read;
    ReadLabelRecord(read, bytes, home.file("a.tgl"), TestCreate);
    EXPECT_EQ(read.FullDatabaseName, "C:\\dane\\towary.DBF");
    EXPECT_TRUE(read.FoxPro);
    // the table is looked for in the program folder and is not there
    ASSERT_EQ(prompts->prompts.size(), 1u);
    EXPECT_EQ(prompts->prompts[0].text, "Nie można otworzyć pliku " + home.path() + "/towary.DBF");

    // XML keeps the same stored form
    EXPECT_TRUE(WriteLabelXml(read).contains("<FullDatabaseName>C:\\dane\\towary.DFP</FullDatabaseName>"));
}

TEST(OldSpeeds, CharactersOfOldFiles)
{
    struct {
        int character;
        bool version1;
        int type;
        bool known;
        int speed;
    } rows[] = {
        {'1', true, 5, true, 1},    {'9', true, 5, true, 9},   {':', false, 0, true, 10},
        {'A', false, 0, true, 1},   {'O', true, 9, true, 8},   {'E', true, 9, true, 3},
        {'Q', true, 9, true, 9},    {'W', true, 9, true, 12},  {'Q', false, 0, false, 0},
        {'B', true, 9, false, 0},   {'1', true, 24, true, 18}, {'2', true, 24, true, 2},
        {'3', true, 24, true, 3},   {'4', true, 24, true, 4},  {'1', true, 25, true, 1},
        {'2', true, 25, true, 18},  {'3', true, 25, true, 2},  {'1', false, 24, true, 1},
        {0x131, true, 9, false, 0},
    };
    for (auto r : rows) {
        uint8_t speed = 77;
        EXPECT_EQ(OldSpeedCharacter(r.character, r.version1, r.type, &speed), r.known) << char(r.character);
        EXPECT_EQ(speed, r.known ? r.speed : 77) << char(r.character) << " type " << r.type;
    }
}
