// Printing from records through the print command with real tables of
// every kind: which records reach which label and column, quantities from
// a field, chosen rows by bookmark, and the fast database mode.
#include "model/database_binding.h"
#include "data/dataset.h"
#include "data_sources/data_files.h"
#include "model/numerator.h"
#include "printing/engine_fixture.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

struct Source {
    const char* name;
    // Writes five records REC1 … REC5 with quantities 2, 0, 1, 3, 1 and
    // returns the file; `field`/`qty` are the names the label uses.
    std::function<QString(const QString& dir)> make;
    const char* field;
    const char* qty;
    std::vector<Answer> answers;  // questions the menu open asks
};

Rows Records()
{
    Rows rows;
    const int qty[] = {2, 0, 1, 3, 1};
    for (int i = 1; i <= 5; ++i)
        rows.push_back({QStringLiteral("REC%1").arg(i), qty[i - 1]});
    return rows;
}

const Source kSources[] = {
    {"sqlite", [](const QString& dir) {
         const QString p = dir + QStringLiteral("/rekordy.dat");
         MakeSqliteTable(p, QStringLiteral("rekordy"), {"NAZWA TEXT", "ILE INTEGER"}, Records());
         return p;
     }, "NAZWA", "ILE", {}},
    {"csv", [](const QString& dir) {
         QByteArray text = "NAZWA\tILE\r\n";
         for (const auto& r : Records())
             text += r[0].toString().toUtf8() + '\t' + r[1].toString().toUtf8() + "\r\n";
         const QString p = dir + QStringLiteral("/rekordy.txt");
         WriteFile(p, text);
         return p;
     }, "NAZWA", "ILE", {}},
    {"dbf", [](const QString& dir) {
         const QString p = dir + QStringLiteral("/rekordy.dbf");
         MakeDbf(p, {{"NAZWA", 'C', 10, 0}, {"ILE", 'N', 3, 0}}, Records());
         return p;
     }, "NAZWA", "ILE", {Answer::No}},
    // A workbook without a header row, bound by column letters, with
    // formatted empty rows below the data that must not print.
    {"xls", [](const QString& dir) {
         const QString p = dir + QStringLiteral("/rekordy.xls");
         MakeXls(p, QStringLiteral("ws = wb.add_sheet('Arkusz1')\n"
                                   "qty = [2, 0, 1, 3, 1]\n"
                                   "for r in range(5):\n"
                                   "    ws.write(r, 0, 'REC%d' % (r + 1)); ws.write(r, 1, qty[r])\n"
                                   "st = xlwt.easyxf('pattern: pattern solid, fore_colour yellow')\n"
                                   "for r in range(5, 9): ws.write(r, 0, None, st)\n"));
         return p;
     }, "A", "B", {Answer::No}},
};

struct Case {
    const char* name;
    RecordMode mode;
    int current;  // record made current first (0-based)
    int from, to, count, columns;
    std::vector<QStringList> labels;
};

const Case kCases[] = {
    {"all", RecordMode::AllRecords, 3, 1, 1, 1, 1, {{"REC1"}, {"REC2"}, {"REC3"}, {"REC4"}, {"REC5"}}},
    {"range", RecordMode::Range, 0, 2, 4, 1, 1, {{"REC2"}, {"REC3"}, {"REC4"}}},
    {"fromCurrent", RecordMode::AllFromCurrent, 3, 1, 1, 1, 1, {{"REC4"}, {"REC5"}}},
    {"countFromCurrent", RecordMode::FromCurrentCount, 1, 1, 1, 2, 1, {{"REC2"}, {"REC3"}}},
    {"twoColumns", RecordMode::AllRecords, 0, 1, 1, 1, 2, {{"REC1", "REC2"}, {"REC3", "REC4"}, {"REC5"}}},
};

class RecordPrinting : public EngineTest, public ::testing::WithParamInterface<Source> {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        const Source& s = GetParam();
        const QString file = s.make(dir.path());
        prompts->answers = s.answers;
        prompts->choices = {0};
        ASSERT_TRUE(OpenDatabaseFile(label, file));
        ASSERT_TRUE(label.Data());
        text = static_cast<TNumerator*>(label.Add(std::make_unique<TNumerator>(&label)));
        text->ObjectName = QStringLiteral("Nazwa");
        text->Field = QString::fromLatin1(s.field);
        text->WidthMM = 200;
        text->HeightMM = 50;
        prompts->prompts.clear();
    }

    // The record names each DPL job carried, job by job.
    std::vector<QStringList> Jobs() const
    {
        std::vector<QStringList> jobs;
        const QRegularExpression rec(QStringLiteral("REC\\d"));
        for (const QByteArray& job : bytes.split('\x02')) {
            if (!job.startsWith('L'))
                continue;  // one label format per job
            QStringList names;
            for (auto it = rec.globalMatch(QString::fromLatin1(job)); it.hasNext();)
                names << it.next().captured(0);
            jobs.push_back(names);
        }
        return jobs;
    }

    QTemporaryDir dir;
    TNumerator* text = nullptr;
};

TEST_P(RecordPrinting, RecordModesAndColumns)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        label.Data()->first();
        label.Data()->moveBy(c.current);
        ASSERT_EQ(Print([&c](PrintDialogValues& v) {
                      v.recordMode = c.mode;
                      v.rangeFrom = c.from;
                      v.rangeTo = c.to;
                      v.rangeCount = c.count;
                      v.columns = c.columns;
                  }),
                  PrintOutcome::Printed);
        EXPECT_EQ(Jobs(), c.labels) << Visible(bytes);
        EXPECT_EQ(bytes.count("Q0001\r\nE\r\n"), int(c.labels.size()));
    }
    EXPECT_TRUE(prompts->prompts.empty()) << prompts->prompts[0].text.toStdString();
}

TEST_P(RecordPrinting, QuantityFromAFieldAndChosenRows)
{
    Print([&](PrintDialogValues& v) {
        v.recordMode = RecordMode::AllRecords;
        v.quantityFromDatabase = true;
        v.quantityField = QString::fromLatin1(GetParam().qty);
    });
    // REC2 asks for no labels and is passed over.
    EXPECT_EQ(Jobs(), (std::vector<QStringList>{{"REC1"}, {"REC3"}, {"REC4"}, {"REC5"}})) << Visible(bytes);
    const QList<QByteArray> quantities = {"Q0002", "Q0001", "Q0003", "Q0001"};
    qsizetype at = 0;
    for (const QByteArray& q : quantities) {
        at = bytes.indexOf(q + "\r\nE\r\n", at);
        EXPECT_GE(at, 0) << q.constData();
    }

    // Rows picked in the database window come as bookmarks, in the order
    // they were picked.
    Dataset* data = label.Data();
    std::vector<int64_t> picked;
    for (const char* name : {"REC5", "REC2"}) {
        ASSERT_TRUE(data->locate(label.MapFieldName(text->Field), QString::fromLatin1(name), LocateMode::Exact));
        picked.push_back(data->bookmark());
    }
    ui.selected = picked;
    Print([](PrintDialogValues& v) {
        v.recordMode = RecordMode::ChosenRecords;
        v.quantity = 2;
    });
    EXPECT_EQ(Jobs(), (std::vector<QStringList>{{"REC5"}, {"REC2"}}));
    EXPECT_EQ(bytes.count("Q0002\r\nE\r\n"), 2);
}

TEST_P(RecordPrinting, FastDatabasePrintingSendsTheFormatOnce)
{
    state.FastDatabasePrinting = true;
    Print([](PrintDialogValues& v) { v.recordMode = RecordMode::AllRecords; });
    EXPECT_EQ(bytes.count("\x02L"), 1) << Visible(bytes);
    EXPECT_EQ(bytes.count("\x02G"), 4);
    // Every record's value goes out once, in table order.
    QStringList order;
    const QRegularExpression rec(QStringLiteral("REC\\d"));
    for (auto it = rec.globalMatch(QString::fromLatin1(bytes)); it.hasNext();)
        order << it.next().captured(0);
    EXPECT_EQ(order, (QStringList{"REC1", "REC2", "REC3", "REC4", "REC5"}));
}

INSTANTIATE_TEST_SUITE_P(Tables, RecordPrinting, ::testing::ValuesIn(kSources),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
