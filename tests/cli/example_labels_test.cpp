// The example labels of resources/examples: written by the program's own
// label writer, and printed by the program from the command line in every
// printer language.
#include "core/ini_file.h"
#include "example_labels.h"
#include "model/label.h"
#include "model/label_document.h"
#include "model/label_file.h"
#include "support/test_env.h"
#include "tagora_process.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <set>

namespace {

QString ExamplesFolder()
{
    return QStringLiteral(TAGORA_SOURCE_DIR "/resources/examples");
}

// TAGORA_WRITE_EXAMPLES=1 ./test_cli --gtest_filter=ExampleLabels.Regenerate
TEST(ExampleLabels, Regenerate)
{
    if (qEnvironmentVariableIsEmpty("TAGORA_WRITE_EXAMPLES"))
        GTEST_SKIP() << "set TAGORA_WRITE_EXAMPLES=1 to write resources/examples";
    ScopedProgramHome home;
    QDir().mkpath(ExamplesFolder());
    for (const ExampleLabel& example : ExampleLabels()) {
        auto label = BuildExampleLabel(example);
        QString error;
        ASSERT_TRUE(WriteFileAtomically(QDir(ExamplesFolder()).filePath(example.fileName), WriteLabelRecord(*label),
                                        &error))
            << error.toStdString();
    }
    QByteArray csv = "Towar;Kod\r\n";
    for (int row = 1; row <= 20; ++row)
        csv += "Mleko " + QByteArray::number(row) + ";TG-" + QByteArray::number(1000 + row) + "\r\n";
    QFile f(QDir(ExamplesFolder()).filePath(QStringLiteral("records.csv")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(csv);
}

struct Marker {
    int model;
    QByteArray bytes;
};

TEST(ExampleLabels, EveryLanguagePrintsThroughTheProgram)
{
    ScopedProgramHome home;
    TIniFile ini = TIniFile::Program();
    for (int k = 0; k < 3; ++k)
        ini.WriteString(QStringLiteral("Parameters"), QString::number(k + 1), QString::fromLatin1(kExampleParameterNames[k]));
    const Marker markers[] = {
        {5, "\x02L\r"}, {2, "\x02PS"}, {3, "\033A"}, {24, "DENSITY"}, {38, "\r\nq"}, {35, "^XA"},
    };
    for (const ExampleLabel& example : ExampleLabels()) {
        const QString what = example.fileName;
        const QString path = home.file(example.fileName);
        ASSERT_TRUE(QFile::copy(QDir(ExamplesFolder()).filePath(example.fileName), path)) << what.toStdString();
        {
            auto label = OpenLabelFile(path);
            ASSERT_NE(label, nullptr) << what.toStdString();
            EXPECT_EQ(label->Printer, example.model);
            std::set<int> kinds;
            for (const auto& o : label->Objects())
                kinds.insert(o->Type);
            for (int type : {otRectangle, otLine, otTextTT, otNumerator, otBitmapPicture, otBarCode})
                EXPECT_TRUE(kinds.count(type)) << what.toStdString() << " lacks type " << type;
        }
        const QString out = home.file(example.fileName + QStringLiteral(".prn"));
        const QString pdf = home.file(QStringLiteral("driver.pdf"));
        ini.WriteString(QStringLiteral("Settings"), QStringLiteral("PortName"), out);
        ini.WriteString(QStringLiteral("Settings"), QStringLiteral("DefaultDriver"), pdf);
        const TagoraRun run =
            RunTagora({path + QStringLiteral(";D;2;Mleko 3,2%;5901234123457;\"Partia 17,ważne do 2027\"")}, home.path());
        ASSERT_TRUE(run.finished) << what.toStdString();
        EXPECT_EQ(run.exitCode, 0) << what.toStdString() << ": " << run.err.toStdString();
        if (example.model == 28) {
            EXPECT_TRUE(ReadAll(pdf).startsWith("%PDF")) << what.toStdString();
            continue;
        }
        const QByteArray job = ReadAll(out);
        // The Astro-Med composer places pictures, TrueType texts and barcodes only.
        if (example.model != 2)
            EXPECT_TRUE(job.contains("Mleko 3,2%")) << what.toStdString();
        EXPECT_TRUE(job.contains("5901234123457")) << what.toStdString();
        for (const Marker& m : markers)
            if (m.model == example.model)
                EXPECT_TRUE(job.contains(m.bytes)) << what.toStdString();
    }
}

}  // namespace
