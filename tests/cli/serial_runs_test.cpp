// Two command-line prints of the same label in a row, in every printer
// language: what the printer numbers, read from the job file alone, shows
// every serial number once.
#include "rows_label.h"
#include "support/job_numbering.h"
#include "support/test_env.h"
#include "tagora_process.h"

#include <QFile>
#include <gtest/gtest.h>
#include <map>

namespace {

struct Language {
    const char* name;
    int model;
};

class SerialRunsTest : public HomeTest, public ::testing::WithParamInterface<Language> {};

TEST_P(SerialRunsTest, TwoRunsPrintEachSerialNumberOnce)
{
    const QString label = home.file(QStringLiteral("serial.tgl"));
    const QString port = home.file(QStringLiteral("out.prn"));
    // A label in two columns with one counter that saves its value.
    WriteAll(label, SerialLabel(GetParam().model, 2));
    std::map<QString, int> runOf;  // each value: the run that printed it
    for (int run = 1; run <= 2; ++run) {
        // 7 labels in copies of 3: 4 rows of 2 columns, the last row once.
        const TagoraRun r = RunTagora({QStringLiteral("--print"), label, QStringLiteral("--port"), port,
                                       QStringLiteral("--quantity"), QStringLiteral("7"), QStringLiteral("--copies"),
                                       QStringLiteral("3")},
                                      home.path());
        ASSERT_TRUE(r.finished);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        QFile out(port);
        ASSERT_TRUE(out.open(QIODevice::ReadOnly));
        const QStringList printed = PrintedNumbers(FamilyOf(GetParam().model), out.readAll());
        EXPECT_EQ(printed.size(), 8) << printed.join(' ').toStdString();
        for (const QString& value : printed) {
            const auto [it, first] = runOf.emplace(value, run);
            EXPECT_TRUE(first || it->second == run) << value.toStdString() << " printed by both runs";
        }
    }
    // Two runs of 2 distinct rows of 2 columns: 0001 to 0008, none skipped.
    QStringList values;
    for (const auto& [value, run] : runOf)
        values << value;
    EXPECT_EQ(values, (QStringList{"0001", "0002", "0003", "0004", "0005", "0006", "0007", "0008"}));
}

INSTANTIATE_TEST_SUITE_P(Languages, SerialRunsTest,
                         ::testing::Values(Language{"Dpl", 5}, Language{"AstroMed", 2}, Language{"Zpl", 35},
                                           Language{"Epl", 31}, Language{"Tsc", 24}, Language{"Sato", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
