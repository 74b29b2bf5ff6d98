// A weight from the scale on the label's side: the weight file, the
// objects named "WAGA", the thresholds, the print after a passing weight
// and the totals of the summary label.
#include "core/ini_file.h"
#include "model/label.h"
#include "model/numerator.h"
#include "printer/thermal_printer.h"
#include "printing/print_state.h"
#include "printing/weighing.h"
#include "support/test_env.h"

#include <QFile>
#include <QLocale>

namespace {

class WeighingTest : public HomeTest {
protected:
    void SetUp() override
    {
        previousLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        TThermalPrinter::SetControlCharacters(false);
        weightObject = AddText(QStringLiteral("waga"));
        priceObject = AddText(QStringLiteral("CENA"));
        other = AddText(QStringLiteral("Opis"));
        other->SetText(QStringLiteral("bez zmian"));
        label.Printer = 5;  // DPL
        label.Port.Name = home.file(QStringLiteral("job.prn"));
        label.Weighing.Weighing = true;
    }
    void TearDown() override { QLocale::setDefault(previousLocale); }

    TThermalObject* AddText(const QString& name)
    {
        auto* text = static_cast<TNumerator*>(label.Add(std::make_unique<TNumerator>(&label)));
        text->ObjectName = name;
        text->WidthMM = 200;
        text->HeightMM = 50;
        return text;
    }
    void Thresholds(double low, double high, bool printAfter)
    {
        label.Weighing.CheckThresholds = true;
        label.Weighing.LowerThreshold = low;
        label.Weighing.UpperThreshold = high;
        label.Weighing.PrintAfterCheck = printAfter;
    }

    QLocale previousLocale;
    ScopedRecordingPrompter prompts;
    PrintState state;
    WeighingTotals totals;
    TLabel label;
    TThermalObject* weightObject = nullptr;
    TThermalObject* priceObject = nullptr;
    TThermalObject* other = nullptr;
    // The last job (the file port starts every job afresh); empty when none
    // went out since the last Clear().
    QByteArray Job(const QString& name = QStringLiteral("job.prn"))
    {
        QFile file(home.file(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void Clear() { QFile::remove(home.file(QStringLiteral("job.prn"))); }
};

TEST_F(WeighingTest, ThresholdsWhenPrintingAfterTheCheck)
{
    Thresholds(100, 200, true);
    label.Weighing.LabelsNumber = 2;
    struct Case {
        const char* weight;
        WeightOutcome outcome;
        const char* message;  // nullptr: none
    };
    const Case cases[] = {
        {"150", WeightOutcome::Printed, nullptr},
        {"100", WeightOutcome::OnThreshold, nullptr},
        {"200", WeightOutcome::OnThreshold, nullptr},
        {"99.9", WeightOutcome::TooLow, "Waga za niska: 99,9 g"},
        {"200.5", WeightOutcome::TooHigh, "Waga za wysoka: 200,5 g"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weight);
        Clear();
        prompts->prompts.clear();
        EXPECT_EQ(WeightReceived(label, QString::fromLatin1(c.weight), state, totals), c.outcome);
        EXPECT_EQ(weightObject->GetText(), QString::fromLatin1(c.weight));
        EXPECT_EQ(other->GetText(), QStringLiteral("bez zmian"));
        const QByteArray job = Job();
        if (c.outcome == WeightOutcome::Printed) {
            EXPECT_TRUE(job.contains("150\r\n")) << job.constData();
            EXPECT_TRUE(job.contains("Q0002\r\nE\r\n")) << "the labels number of the label";
        } else {
            EXPECT_TRUE(job.isEmpty()) << job.constData();
        }
        if (c.message) {
            ASSERT_EQ(prompts->prompts.size(), 1u);
            EXPECT_EQ(prompts->prompts[0].text, QString::fromUtf8(c.message));
        } else {
            EXPECT_TRUE(prompts->prompts.empty());
        }
    }
    EXPECT_EQ(prompts->prompts.empty() ? QString() : prompts->prompts[0].caption,
              QStringLiteral("Górny próg (200,0 g) przekroczony"));
    EXPECT_DOUBLE_EQ(totals.weight, 150.0);
    EXPECT_FALSE(ThermalPrinter(label).IsOpen());
}

TEST_F(WeighingTest, OnlyAMessageWhenNotPrintingAfterTheCheck)
{
    Thresholds(100, 200, false);
    EXPECT_EQ(WeightReceived(label, QStringLiteral("150"), state, totals), WeightOutcome::Inside);
    ASSERT_EQ(prompts->prompts.size(), 1u);
    EXPECT_EQ(prompts->prompts[0].text, QStringLiteral("Waga mieści się w granicach: 150,0 g"));
    EXPECT_EQ(prompts->prompts[0].caption, QStringLiteral("Dolny próg: 100,0 g, górny próg: 200,0 g"));
    EXPECT_EQ(WeightReceived(label, QStringLiteral("100"), state, totals), WeightOutcome::Inside);
    EXPECT_EQ(WeightReceived(label, QStringLiteral("99.9"), state, totals), WeightOutcome::TooLow);
    EXPECT_EQ(prompts->prompts.back().caption, QStringLiteral("Dolny próg (100,0 g) przekroczony"));
    EXPECT_TRUE(Job().isEmpty());

    label.Weighing.CheckThresholds = false;
    prompts->prompts.clear();
    EXPECT_EQ(WeightReceived(label, QStringLiteral("5"), state, totals), WeightOutcome::Filled);
    EXPECT_TRUE(prompts->prompts.empty());
}

TEST_F(WeighingTest, WeightFileNamedByTheDate)
{
    label.Weighing.WeightToFile = true;
    label.Weighing.PrintAfterCheck = false;
    const QDate day(2026, 3, 5);
    EXPECT_EQ(WeightFilePath(label.Weighing, day), home.file(QStringLiteral("050326.dat")));
    WeightReceived(label, QStringLiteral("12.38"), state, totals, day);
    WeightReceived(label, QStringLiteral("0.04"), state, totals, day);
    QFile file(home.file(QStringLiteral("050326.dat")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("12,4\r\n0,0\r\n"));

    label.Weighing.FilenameAuto = false;
    label.Weighing.WeightFilename = home.file(QStringLiteral("stale.txt"));
    EXPECT_EQ(WeightFilePath(label.Weighing, day), label.Weighing.WeightFilename);
    // A weight file that cannot be written is said, not passed over.
    label.Weighing.WeightFilename = home.file(QStringLiteral("brak/stale.txt"));
    prompts->prompts.clear();
    WeightReceived(label, QStringLiteral("1"), state, totals, day);
    ASSERT_EQ(prompts->prompts.size(), 1u);
    EXPECT_TRUE(prompts->prompts[0].text.contains(QStringLiteral("brak/stale.txt")));
}

TEST_F(WeighingTest, TwoCyclesThenTheSummaryLabel)
{
    priceObject->SetText(QStringLiteral("3"));
    EXPECT_EQ(WeightReceived(label, QStringLiteral("1.5"), state, totals), WeightOutcome::Printed);
    priceObject->SetText(QStringLiteral("4"));
    EXPECT_EQ(WeightReceived(label, QStringLiteral("2.25"), state, totals), WeightOutcome::Printed);
    EXPECT_DOUBLE_EQ(totals.weight, 3.75);
    EXPECT_DOUBLE_EQ(totals.price, 7.0);

    TLabel summary;
    summary.Printer = 5;
    summary.Port.Name = home.file(QStringLiteral("summary.prn"));
    auto* weight = static_cast<TNumerator*>(summary.Add(std::make_unique<TNumerator>(&summary)));
    weight->ObjectName = QStringLiteral("WAGA");
    auto* price = static_cast<TNumerator*>(summary.Add(std::make_unique<TNumerator>(&summary)));
    price->ObjectName = QStringLiteral("Cena");
    state.PrintQuantity = 7;
    ASSERT_TRUE(PrintSummaryLabel(summary, state, totals));
    EXPECT_EQ(weight->GetText(), QStringLiteral("3,750"));
    EXPECT_EQ(price->GetText(), QStringLiteral("7,00"));
    const QByteArray job = Job(QStringLiteral("summary.prn"));
    EXPECT_TRUE(job.contains("3,750\r\n")) << job.constData();
    EXPECT_TRUE(job.contains("Q0001\r\nE\r\n"));
    EXPECT_TRUE(state.SendBitmaps);
    EXPECT_DOUBLE_EQ(totals.weight, 0.0);
    EXPECT_DOUBLE_EQ(totals.price, 0.0);
}

TEST_F(WeighingTest, SummaryLabelFolder)
{
    EXPECT_EQ(SummaryLabelPath(), home.file(QStringLiteral("zbiorcza.tgl")));
    TIniFile ini = TIniFile::Program();
    ini.WriteValues({{"Settings", "WhereLabels", "2"}, {"Settings", "LabelsPath", "/srv/etykiety"}, {"Scales", "SummaryLabel", "suma.tgl"}});
    EXPECT_EQ(SummaryLabelPath(), QStringLiteral("/srv/etykiety/suma.tgl"));
    ini.WriteString(QStringLiteral("Settings"), QStringLiteral("WhereLabels"), QStringLiteral("7"));
    EXPECT_EQ(SummaryLabelPath(), home.file(QStringLiteral("suma.tgl")));
}

}  // namespace
