// Label files as the command line meets them: damaged or foreign files, and
// what a print leaves in the file it printed from.
#include "core/ini_file.h"
#include "model/barcode.h"
#include "model/binary_stream.h"
#include "model/label.h"
#include "model/label_file.h"
#include "model/numerator.h"
#include "support/test_env.h"
#include "tagora_process.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The first program version's layout: no version number in front.
QByteArray VersionZeroFile()
{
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
    return v0.data();
}

// A DPL label printing to a file: two texts and a saved counter.
class LabelFileRunTest : public HomeTest {
protected:
    void SetUp() override
    {
        portPath = home.file(QStringLiteral("out.prn"));
        TIniFile ini = TIniFile::Program();
        ini.WriteString(QStringLiteral("Settings"), QStringLiteral("PortName"), portPath);
        ini.WriteString(QStringLiteral("Parameters"), QStringLiteral("1"), QStringLiteral("Towar"));
    }

    static std::unique_ptr<TLabel> MakeLabel()
    {
        auto label = std::make_unique<TLabel>();
        label->WidthMM = 600;
        label->HeightMM = 400;
        label->Printer = 5;
        label->Port.Name = QStringLiteral("LPT1:");
        auto text = [&](const char* name, const char* value, int top) {
            auto* o = static_cast<TNumerator*>(label->Add(std::make_unique<TNumerator>(label.get())));
            o->ObjectName = QString::fromLatin1(name);
            o->SetBoundsMM(30, top, 300, 40);
            o->SetText(QString::fromUtf8(value));
            return o;
        };
        text("Towar", "stored product", 20);
        TNumerator* counter = text("Licznik", "000001", 70);
        counter->IsNumerator = true;
        counter->Step = 1;
        counter->SaveValue = true;
        text("Opis", "stored description", 120);
        return label;
    }

    QString portPath;
};

TEST_F(LabelFileRunTest, DamagedOrForeignFilesPrintNothing)
{
    const std::unique_ptr<TLabel> label = MakeLabel();
    const QByteArray record = WriteLabelRecord(*label);
    const QByteArray xml = WriteLabelXml(*label);
    QByteArray xmlUnknownKind = xml;
    xmlUnknownKind.replace("<Type>3</Type>", "<Type>8</Type>");
    struct Case {
        const char* what;
        const char* name;
        QByteArray bytes;
        const char* cause;  // in the one line on stderr
    };
    const Case cases[] = {
        {"cut off in the last object", "cut.tgl", record.left(record.size() - 12), "urywa"},
        {"unknown kind after the objects", "kind.tgl", record + char(8) + QByteArray(40, 'x'), "nieznany typ"},
        {"first-version file", "old.tgl", VersionZeroFile(), "wersji"},
        {"picture under a label's name", "foreign.tgl", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, 'p'),
         "wersji"},
        {"XML cut off", "cut.xml", xml.left(xml.size() * 2 / 3), "nie jest plikiem etykiety"},
        {"XML with an unknown kind", "kind.xml", xmlUnknownKind, "nieznany typ"},
    };
    for (const Case& c : cases) {
        const QString path = home.file(QString::fromLatin1(c.name));
        WriteAll(path, c.bytes);
        for (const QStringList& arguments :
             {QStringList{path + QStringLiteral(";D;2;new")}, QStringList{QStringLiteral("--print"), path}}) {
            QFile::remove(portPath);
            const TagoraRun run = RunTagora(arguments, home.path());
            ASSERT_TRUE(run.finished) << c.what;
            EXPECT_EQ(run.exitCode, 1) << c.what << " " << arguments.join(' ').toStdString();
            const QStringList lines = ErrLines(run);
            EXPECT_EQ(lines.size(), 1) << c.what << ": " << run.err.toStdString();
            EXPECT_TRUE(lines.join(' ').contains(QString::fromUtf8(c.cause))) << c.what << ": " << run.err.toStdString();
            EXPECT_TRUE(ReadAll(portPath).isEmpty()) << c.what;
            EXPECT_EQ(ReadAll(path), c.bytes) << c.what;
        }
    }
}

// The cutting choice of the settings file holds for unattended prints too.
TEST_F(LabelFileRunTest, CommandLinePrintsCutAsTheSettingsSay)
{
    const QString path = home.file(QStringLiteral("box.tgl"));
    WriteAll(path, WriteLabelRecord(*MakeLabel()));
    struct Case {
        const char* cutting;
        const char* cutNumber;
        QByteArray count;  // the DPL cut count line
        bool cutAfterJob;
    };
    const Case cases[] = {
        {"Off", "5", ":0001\r\n", false},
        {"After job", "5", ":9999\r\n", true},
        {"After labels", "5", ":0005\r\n", false},
        {"After labels", "0", ":0001\r\n", false},  // a count below one cuts every label
    };
    for (const Case& c : cases) {
        TIniFile ini = TIniFile::Program();
        ini.WriteString(QStringLiteral("Label"), QStringLiteral("Cutting"), QString::fromLatin1(c.cutting));
        ini.WriteString(QStringLiteral("Label"), QStringLiteral("CutNumber"), QString::fromLatin1(c.cutNumber));
        for (const QStringList& arguments :
             {QStringList{path + QStringLiteral(";D;2;x")}, QStringList{QStringLiteral("--print"), path}}) {
            QFile::remove(portPath);
            const TagoraRun run = RunTagora(arguments, home.path());
            ASSERT_TRUE(run.finished);
            EXPECT_EQ(run.exitCode, 0) << c.cutting << ": " << run.err.toStdString();
            const QByteArray job = ReadAll(portPath);
            EXPECT_TRUE(job.contains(c.count)) << c.cutting << " " << arguments.join(' ').toStdString();
            EXPECT_EQ(job.endsWith("E\r\n\x02o\r"), c.cutAfterJob) << c.cutting;
        }
    }
}

// The file a print wrote its counters back to is the file it read, with
// the counters' values changed and nothing else: not the port the settings
// chose for this run, not the object numbers the reader repairs, not the
// cutter offset it reads 0 as, not what the reader skips or reads blank.
TEST_F(LabelFileRunTest, WritingCountersBackChangesOnlyTheirValues)
{
    std::unique_ptr<TLabel> label = MakeLabel();
    label->Port.Name = QStringLiteral("COM7:");  // the settings' port prints this run
    label->CutterOffset = 0;
    for (const auto& o : label->Objects())
        o->ID = 3;  // the reader numbers them anew
    label->SaveToLog.DividingChar = QStringLiteral(" ");
    static_cast<TNumerator*>(label->FindObject(QStringLiteral("Licznik")))->FillingZero = QStringLiteral(" ");
    label->FindObject(QStringLiteral("Opis"))->SetText(QStringLiteral("  "));
    auto* code = static_cast<TBarCode*>(label->Add(std::make_unique<TBarCode>(label.get())));
    code->ObjectName = QStringLiteral("Kod");
    code->SetKind(bc128);
    code->SetBoundsMM(30, 200, 300, 100);
    code->SetText(QStringLiteral("000010"));
    code->IsNumerator = true;
    code->Step = 1;
    code->SaveValue = true;

    auto utf16 = [](const char* text) {
        QByteArray bytes;
        for (const char* c = text; *c; ++c)
            bytes += QByteArray(1, *c) + '\0';
        return bytes;
    };
    QByteArray xml = WriteLabelXml(*label);
    xml.replace("<Native>", "<Extra>kept as it stands</Extra>\n  <Native>");
    struct Case {
        const char* name;
        QByteArray bytes;
        QByteArray counterBefore, counterAfter, codeBefore, codeAfter;
    };
    const Case cases[] = {
        {"box.tgl", WriteLabelRecord(*label), utf16("000001"), utf16("000004"), utf16("B000010"),
         utf16("B000013")},
        {"box.xml", xml, "<Text>000001</Text>", "<Text>000004</Text>", "<Text>B000010</Text>",
         "<Text>B000013</Text>"},
    };
    for (const Case& c : cases) {
        const QString path = home.file(QString::fromLatin1(c.name));
        WriteAll(path, c.bytes);
        ASSERT_EQ(c.bytes.count(c.counterBefore), 1) << c.name;
        ASSERT_EQ(c.bytes.count(c.codeBefore), 1) << c.name;
        const TagoraRun run = RunTagora({path + QStringLiteral(";D;3;new product")}, home.path());
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << c.name << ": " << run.err.toStdString();
        const QByteArray job = ReadAll(portPath);
        EXPECT_TRUE(job.contains("new product")) << c.name;
        EXPECT_TRUE(job.contains("000001")) << c.name;
        QByteArray expected = c.bytes;
        expected.replace(c.counterBefore, c.counterAfter).replace(c.codeBefore, c.codeAfter);
        EXPECT_EQ(ReadAll(path), expected) << c.name;
    }
}

}  // namespace
