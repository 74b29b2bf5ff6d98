// Workbooks: with and without a header row, the "F<n>" names, the sheet
// names of the table list and the real extent of the data.
#include "core/errors.h"
#include "data/dataset_factory.h"
#include "data_files.h"

#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SpreadsheetSource : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("arkusz.xls"));
        // Sheet "Dane": 28 columns, 4 rows, then formatted empty cells down to
        // row 12 that widen the sheet's extent but hold nothing. Sheet
        // "Daty": a header with one empty name and a date column.
        MakeXls(path, QStringLiteral(
                          "ws = wb.add_sheet('Dane')\n"
                          "for r in range(4):\n"
                          "    for c in range(28):\n"
                          "        ws.write(r, c, 'r%dc%d' % (r, c))\n"
                          "style = xlwt.easyxf('pattern: pattern solid, fore_colour yellow')\n"
                          "for r in range(4, 12):\n"
                          "    ws.write(r, 3, None, style)\n"
                          "ws.write(2, 29, None, style)\n"
                          "ws2 = wb.add_sheet('Daty')\n"
                          "import datetime\n"
                          "ws2.write(0, 0, 'Kod'); ws2.write(0, 2, 'Data')\n"
                          "ws2.write(1, 0, 7); ws2.write(1, 1, 'bez nazwy'); ws2.write(1, 2, datetime.date(2024, 2, 29), xlwt.easyxf(num_format_str='YYYY-MM-DD'))\n"
                          "ws2.write(2, 0, 8.5)\n"));
    }
    QTemporaryDir dir;
    QString path;
};

TEST_F(SpreadsheetSource, TableListNamesSheetsWithDollar)
{
    EXPECT_EQ(ListTables(DataSourceFor(path)), (QStringList{"Dane$", "Daty$"}));
}

TEST_F(SpreadsheetSource, WithoutHeaderEveryRowIsARecordAndColumnsAreF1ToF28)
{
    auto ds = OpenDataset(path, QStringLiteral("Dane$"), /*header=*/false);
    ASSERT_EQ(ds->fieldNames().size(), 28);
    EXPECT_EQ(ds->fieldNames().first(), QStringLiteral("F1"));
    EXPECT_EQ(ds->fieldNames().last(), QStringLiteral("F28"));
    // The empty formatted rows and column are not records or fields.
    EXPECT_EQ(ds->recordCount(), 4);
    QStringList last;
    for (ds->first(); !ds->eof(); ds->next())
        last << ds->text(QStringLiteral("F28"));
    EXPECT_EQ(last, (QStringList{"r0c27", "r1c27", "r2c27", "r3c27"}));
}

TEST_F(SpreadsheetSource, WithHeaderTheFirstRowNamesTheColumns)
{
    auto ds = OpenDataset(path, QStringLiteral("Dane"), /*header=*/true);  // "$" is optional
    EXPECT_EQ(ds->recordCount(), 3);
    EXPECT_EQ(ds->fieldNames()[27], QStringLiteral("r0c27"));
    ds->first();
    EXPECT_EQ(ds->text(QStringLiteral("r0c0")), QStringLiteral("r1c0"));
}

TEST_F(SpreadsheetSource, EmptyHeaderCellsAndValueTypes)
{
    auto ds = OpenDataset(path, QStringLiteral("Daty$"), true);
    EXPECT_EQ(ds->fieldNames(), (QStringList{"Kod", "F2", "Data"}));
    ds->first();
    EXPECT_EQ(ds->integer(QStringLiteral("Kod")), 7);
    EXPECT_EQ(ds->text(QStringLiteral("F2")), QStringLiteral("bez nazwy"));
    EXPECT_EQ(ds->value(QStringLiteral("Data")).toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(ds->text(QStringLiteral("Data")), QStringLiteral("2024-02-29"));
    ds->next();
    EXPECT_EQ(ds->text(QStringLiteral("Kod")), QStringLiteral("8.5"));
    EXPECT_TRUE(ds->isNull(QStringLiteral("Data")));
}

TEST_F(SpreadsheetSource, UnknownSheetAndBrokenFileAreErrors)
{
    EXPECT_THROW(OpenDataset(path, QStringLiteral("Brak$")), TagoraError);
    const QString broken = dir.filePath(QStringLiteral("zly.xls"));
    WriteFile(broken, QByteArray("not a workbook at all"));
    EXPECT_THROW(OpenDataset(broken, QStringLiteral("Arkusz1$")), TagoraError);
    EXPECT_THROW(ListTables(DataSourceFor(broken)), TagoraError);
}

}  // namespace
