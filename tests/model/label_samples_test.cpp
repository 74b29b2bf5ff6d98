// Sample label files of every layout, written and read back through the
// document operations. With TAGORA_FUZZ_SEEDS set they are kept in that
// folder: they are the fuzz targets' starting corpus.
#include "label_file_support.h"

#include "model/label_document.h"
#include "support/test_env.h"

#include <QDir>
#include <gtest/gtest.h>

TEST_F(HomeTest, SampleFilesOfEveryLayoutReadBack)
{
    ScopedRecordingPrompter prompts;
    const QString seeds = qEnvironmentVariable("TAGORA_FUZZ_SEEDS");
    const QString folder = seeds.isEmpty() ? home.path() : seeds;
    for (const char* sub : {"label_record", "label_xml", "label_v0"})
        QDir(folder).mkpath(sub);

    TLabel label;
    FillLabelProperties(label);
    AddEveryKind(label);
    const QString record = folder + "/label_record/every_kind.tgl";
    const QString xml = folder + "/label_xml/every_kind.xml";
    WriteBytes(record, WriteLabelRecord(label));
    WriteBytes(xml, WriteLabelXml(label));
    TLabel plain;
    WriteBytes(folder + "/label_record/empty.tgl", WriteLabelRecord(plain));
    WriteBytes(folder + "/label_xml/empty.xml", WriteLabelXml(plain));

    BinaryWriter v0;
    v0.byte(0);
    v0.int16(60);
    v0.int16(40);
    v0.float64(1.0);
    v0.int16(10);
    v0.byte('3');
    v0.int16(1);
    v0.byte(0);
    v0.int16(0);
    v0.int16(263);
    v0.byte(0);
    v0.int16(1);
    v0.byte(otRectangle);
    for (int16_t b : {int16_t(8), int16_t(8), int16_t(80), int16_t(40)})
        v0.int16(b);
    v0.boolean(false);
    v0.byte(5);
    v0.bytes("Ramka");
    v0.bytes(QByteArray("\x01\x01\x01\x00", 4));
    const QString old = folder + "/label_v0/frame.etk";
    WriteBytes(old, v0.data());

    std::unique_ptr<TLabel> fromRecord = OpenLabelFile(record);
    std::unique_ptr<TLabel> fromXml = OpenLabelFile(xml);
    int counter = 0;
    std::unique_ptr<TLabel> imported = ImportLabelFile(old, counter);
    ASSERT_TRUE(fromRecord && fromXml && imported);
    EXPECT_EQ(fromRecord->Objects().size(), label.Objects().size());
    EXPECT_EQ(fromXml->Objects().size(), label.Objects().size());
    ASSERT_EQ(imported->Objects().size(), 1u);
    EXPECT_EQ(imported->Objects()[0]->ObjectName, "Ramka");
    EXPECT_EQ(fromXml->AccessTableName, label.AccessTableName);
}
