// Driver models print pages through the system printer; a printer name
// ending in ".pdf" writes the pages to that file.
#include "core/ini_file.h"
#include "engine_fixture.h"
#include "printing/composers.h"
#include "printing/driver_job.h"

#include <QFile>
#include <QRegularExpression>

namespace {

class DriverJobTest : public EngineTest {
protected:
    QString pdf;

    void SetUp() override
    {
        EngineTest::SetUp();
        UseModel(28);
        pdf = home.file("etykieta.pdf");
        TIniFile::Program().WriteString("Settings", "DefaultDriver", pdf);
    }

    QByteArray PdfBytes() const
    {
        QFile f(pdf);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(DriverJobTest, PagesHaveTheLabelsSize)
{
    label.WidthMM = 1000;
    label.HeightMM = 500;
    ProbeObject* t = AddProbe("T", ObjectRole::Plain, "abc");
    AddProbe("Hidden", ObjectRole::Plain, "no")->Invisible = true;
    EXPECT_EQ(Print([](PrintDialogValues& v) { v.quantity = 2; }), PrintOutcome::Printed);
    const QByteArray doc = PdfBytes();
    ASSERT_TRUE(doc.startsWith("%PDF"));
    const QRegularExpression box(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
    const auto m = box.match(QString::fromLatin1(doc));
    ASSERT_TRUE(m.hasMatch());
    // 100 × 50 mm in points
    EXPECT_NEAR(m.captured(1).toDouble(), 1000 / 254.0 * 72, 0.5);
    EXPECT_NEAR(m.captured(2).toDouble(), 500 / 254.0 * 72, 0.5);
    EXPECT_EQ(QString::fromLatin1(doc).count(QRegularExpression(QStringLiteral("/Type /Page\\b"))), 2);
    EXPECT_EQ(t->drawn, (QStringList{"abc", "abc"}));
    EXPECT_TRUE(bytes.isEmpty());  // nothing through the label's port
}

TEST_F(DriverJobTest, CountersStepFromPageToPage)
{
    ProbeObject* n = AddCounter("N", "0007");
    Print([](PrintDialogValues& v) { v.quantity = 3; });
    EXPECT_EQ(n->drawn, (QStringList{"0007", "0008", "0009"}));
    EXPECT_EQ(n->GetText(), "0007");
    EXPECT_EQ(QString::fromLatin1(PdfBytes()).count(QRegularExpression(QStringLiteral("/Type /Page\\b"))), 3);
}

// 10 labels in copies of 3 are 10 pages, 0001 to 0004 with the last one
// once; a kept counter goes on from 0005. Columns do not multiply pages.
TEST_F(DriverJobTest, CopiesAndColumnsGiveTheLabelsAskedFor)
{
    ProbeObject* n = AddCounter("N", "0001");
    n->SaveValue = true;
    Print([](PrintDialogValues& v) {
        v.quantity = 10;
        v.copies = 3;
        v.columns = 2;
    });
    EXPECT_EQ(n->drawn, (QStringList{"0001", "0001", "0001", "0002", "0002", "0002", "0003", "0003", "0003", "0004"}));
    EXPECT_EQ(n->GetText(), "0005");
    EXPECT_EQ(QString::fromLatin1(PdfBytes()).count(QRegularExpression(QStringLiteral("/Type /Page\\b"))), 10);
}

TEST_F(DriverJobTest, SecondDriverModelUsesItsOwnSetting)
{
    UseModel(29);
    const QString other = home.file("druga.pdf");
    TIniFile::Program().WriteString("Settings", "DefaultDriver2", other);
    EXPECT_EQ(DriverPrinterName(29), other);
    EXPECT_EQ(DriverPrinterName(28), pdf);
}

}  // namespace
