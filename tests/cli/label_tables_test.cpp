// A label's own table from the command line, through the program itself:
// which table it finds, what a record's quantity does, and how a print that
// cannot print what the label is bound to ends.
#include "core/ini_file.h"
#include "data_sources/data_files.h"
#include "model/label.h"
#include "rows_label.h"
#include "support/test_env.h"
#include "tagora_process.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// (Towar, Kod) rows 1 … count, the way WriteTable makes them, as table rows.
Rows ProductRows(int count)
{
    Rows rows;
    for (int row = 1; row <= count; ++row)
        rows.push_back({Product(row), Code(row)});
    return rows;
}

// The rows label on ZPL unless said otherwise; both ways of printing it
// send to `portPath`.
class LabelTablesTest : public HomeTest {
protected:
    void SetUp() override
    {
        labelPath = home.file(QStringLiteral("rows.tgl"));
        portPath = home.file(QStringLiteral("out.prn"));
        TIniFile::Program().WriteString(QStringLiteral("Settings"), QStringLiteral("PortName"), portPath);
    }

    TagoraRun Print(const QStringList& options = {})
    {
        return RunTagora(QStringList{QStringLiteral("--print"), labelPath, QStringLiteral("--port"), portPath} + options,
                         home.path());
    }

    TagoraRun PrintLine(const QString& rest = QStringLiteral(";D;1"))
    {
        return RunTagora({labelPath + rest}, home.path());
    }

    QString labelPath, portPath;
};

// A workbook or database whose stored sheet is gone would print another
// sheet's rows; without an operator to choose, the print stops and names
// it. The stored name is found in any letter case.
TEST_F(LabelTablesTest, StoredSheetThatIsGoneStopsThePrintAndNamesIt)
{
    MakeXls(home.file(QStringLiteral("rows.xls")),
            QStringLiteral("ws = wb.add_sheet('Inne')\nws.write(0,0,'Towar'); ws.write(0,1,'Kod')\n"
                           "ws.write(1,0,'Obcy'); ws.write(1,1,'OBCY01')\n"
                           "ws = wb.add_sheet('Towary')\nws.write(0,0,'Towar'); ws.write(0,1,'Kod')\n"
                           "for r in range(1, 4): ws.write(r,0,'Towar %d' % r); ws.write(r,1,'K%06d' % r)\n"));
    const auto bindTo = [&](const QString& sheet) {
        WriteRowsLabel(labelPath, 35, true, [&](TLabel& label) {
            label.FullDatabaseName = QStringLiteral("rows.xls");
            label.AccessTableName = sheet;
            label.ColumnNamesInFirstRow = true;
        });
    };
    bindTo(QStringLiteral("Usuniety$"));
    for (const bool parameterLine : {false, true}) {
        const TagoraRun run = parameterLine ? PrintLine() : Print();
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 1) << parameterLine;
        EXPECT_TRUE(run.err.contains("\"Usuniety$\" is not in")) << run.err.toStdString();
        EXPECT_TRUE(ErrLines(run).last().startsWith(QStringLiteral("tagora: the table of rows.xls")))
            << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(portPath)) << parameterLine;
        EXPECT_EQ(StoredCounter(labelPath), QStringLiteral("000100"));
    }

    // A workbook named for the run is the operator's choice of data: its
    // first sheet stands in for the one the label stored.
    MakeXls(home.file(QStringLiteral("dzis.xls")),
            QStringLiteral("ws = wb.add_sheet('Arkusz1')\nws.write(0,0,'Towar'); ws.write(0,1,'Kod')\n"
                           "ws.write(1,0,'Dzis'); ws.write(1,1,'DZIS01')\n"));
    TagoraRun run = Print({QStringLiteral("--data"), home.file(QStringLiteral("dzis.xls"))});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(ReadAll(portPath).contains("DZIS01"));

    bindTo(QStringLiteral("TOWARY$"));
    run = Print();
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QByteArray jobs = ReadAll(portPath);
    EXPECT_EQ(jobs.count("^XA"), 3);
    EXPECT_TRUE(jobs.contains(Code(3).toLatin1()));
    EXPECT_FALSE(jobs.contains("OBCY01"));
}

// A FoxPro table is kept in the label file under ".DFP"; both label
// formats reopen it from the ".dbf" file, on both command-line routes.
TEST_F(LabelTablesTest, FoxProTableStoredAsDfpIsFoundAsItsDbfFile)
{
    MakeDbf(home.file(QStringLiteral("magazyn.dbf")), {{"TOWAR", 'C', 20, 0}, {"KOD", 'C', 10, 0}}, ProductRows(2));
    for (const char* name : {"rows.tgl", "rows.xml"}) {
        labelPath = home.file(QString::fromLatin1(name));
        WriteRowsLabel(labelPath, 35, false, [](TLabel& label) {
            label.FullDatabaseName = QStringLiteral("C:\\Dane\\MAGAZYN.DBF");
            label.FoxPro = true;
        });
        EXPECT_TRUE(ReadAll(labelPath).contains("MAGAZYN.DFP")) << name;
        TagoraRun run = Print();
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << name << run.err.toStdString();
        QByteArray jobs = ReadAll(portPath);
        EXPECT_EQ(jobs.count("^XA"), 2) << name;
        EXPECT_TRUE(jobs.contains(Code(2).toLatin1())) << name;
        QFile::remove(portPath);
        run = PrintLine();
        EXPECT_EQ(run.exitCode, 0) << name << run.err.toStdString();
        jobs = ReadAll(portPath);
        EXPECT_TRUE(jobs.contains(Code(1).toLatin1())) << name;
        EXPECT_TRUE(jobs.contains(Product(1).toLatin1())) << name;
        QFile::remove(portPath);
    }
}

// The number of labels of each record from a field: a value that is not a
// number ends the print at that record, after the records before it.
TEST_F(LabelTablesTest, QuantityThatIsNotANumberStopsAtItsRecord)
{
    MakeSqliteTable(home.file(QStringLiteral("rows.dat")), QStringLiteral("rows"),
                    {"Towar TEXT", "Kod TEXT", "Ilosc TEXT"},
                    {{Product(1), Code(1), QStringLiteral("2")},
                     {Product(2), Code(2), QStringLiteral("")},
                     {Product(3), Code(3), QStringLiteral("7 szt")},
                     {Product(4), Code(4), QStringLiteral("1")}});
    WriteRowsLabel(labelPath, 35, true, [](TLabel& label) {
        label.QuantityFromDatabase = true;
        label.QuantityField = QStringLiteral("Ilosc");
    });
    const TagoraRun run = Print();
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(ErrLines(run).last().toStdString(),
              "tagora: record 3: the quantity field Ilosc holds \"7 szt\", which is not a number; "
              "the print stops at this record");
    const QByteArray jobs = ReadAll(portPath);
    EXPECT_EQ(jobs.count("^XA"), 1);  // record 2 asks for none
    EXPECT_TRUE(jobs.contains("^PQ2,,1,"));
    EXPECT_FALSE(jobs.contains(Code(4).toLatin1()));
    EXPECT_EQ(StoredCounter(labelPath), QStringLiteral("000102"));
}

// --records current prints the labels its record asks for, whatever
// --quantity says; a record asking for none prints nothing, which fails.
TEST_F(LabelTablesTest, CurrentRecordTakesItsQuantityFromTheField)
{
    const struct {
        const char* quantity;
        int exitCode;
        const char* sent;
    } cases[] = {{"4", 0, "^PQ4,,1,"}, {"0", 1, nullptr}, {"cztery", 1, nullptr}};
    for (const auto& c : cases) {
        MakeSqliteTable(home.file(QStringLiteral("rows.dat")), QStringLiteral("rows"),
                        {"Towar TEXT", "Kod TEXT", "Ilosc TEXT"},
                        {{Product(1), Code(1), QString::fromLatin1(c.quantity)}, {Product(2), Code(2), QStringLiteral("9")}});
        WriteRowsLabel(labelPath, 35, false, [](TLabel& label) {
            label.QuantityFromDatabase = true;
            label.QuantityField = QStringLiteral("Ilosc");
        });
        QFile::remove(portPath);
        const TagoraRun run = Print({QStringLiteral("--records"), QStringLiteral("current"), QStringLiteral("--quantity"),
                                     QStringLiteral("3")});
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.quantity << run.err.toStdString();
        const QByteArray jobs = ReadAll(portPath);
        if (c.sent) {
            EXPECT_TRUE(jobs.contains(c.sent)) << jobs.toStdString();
            EXPECT_TRUE(jobs.contains(Code(1).toLatin1()));
        } else {
            EXPECT_TRUE(jobs.isEmpty()) << c.quantity;
            EXPECT_TRUE(ErrLines(run).last().startsWith(QStringLiteral("tagora: "))) << run.err.toStdString();
            EXPECT_TRUE(ErrLines(run).last().contains(QStringLiteral("Ilosc"))) << run.err.toStdString();
        }
        QFile::remove(home.file(QStringLiteral("rows.dat")));
    }
}

// A print that would send no label is a failure, said in one line; an
// empty table or a range past its end opens no port at all.
TEST_F(LabelTablesTest, PrintingNothingFails)
{
    WriteRowsLabel(labelPath, 35, true);
    const struct {
        const char* what;
        int records;
        QStringList options;
        const char* reason;
    } cases[] = {
        {"empty table", 0, {}, "has no records"},
        {"empty table, current record", 0, {QStringLiteral("--records"), QStringLiteral("current")}, "has no records"},
        {"range past the end", 3, {QStringLiteral("--records"), QStringLiteral("4-9")}, "starts past the end"},
    };
    for (const auto& c : cases) {
        WriteTable(home.file(QStringLiteral("rows.dat")), c.records);
        const TagoraRun run = Print(c.options);
        ASSERT_TRUE(run.finished) << c.what;
        EXPECT_EQ(run.exitCode, 1) << c.what;
        ASSERT_EQ(ErrLines(run).size(), 1) << c.what << run.err.toStdString();
        EXPECT_TRUE(ErrLines(run)[0].startsWith(QStringLiteral("tagora: nothing was printed: "))) << c.what;
        EXPECT_TRUE(ErrLines(run)[0].contains(QLatin1String(c.reason))) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(portPath)) << c.what;
    }
    // Every record asks for no labels.
    MakeSqliteTable(home.file(QStringLiteral("zero.dat")), QStringLiteral("zero"), {"Towar TEXT", "Kod TEXT", "Ilosc INTEGER"},
                    {{Product(1), Code(1), 0}, {Product(2), Code(2), 0}});
    WriteRowsLabel(labelPath, 35, true, [](TLabel& label) {
        label.FullDatabaseName = QStringLiteral("zero.dat");
        label.QuantityFromDatabase = true;
        label.QuantityField = QStringLiteral("Ilosc");
    });
    const TagoraRun run = Print();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(ErrLines(run).last().toStdString(), "tagora: nothing was printed: the quantity field Ilosc asks for no labels");
    EXPECT_FALSE(ReadAll(portPath).contains("^XA"));
    EXPECT_EQ(StoredCounter(labelPath), QStringLiteral("000100"));
}

// A parameter line prints the label's current record (the first), with the
// line's values over it, not the values the label file stored.
TEST_F(LabelTablesTest, ParameterLinePrintsTheCurrentRecord)
{
    WriteTable(home.file(QStringLiteral("rows.dat")), 3);
    for (const int model : {5, 35, 31, 24}) {
        WriteRowsLabel(labelPath, model, false);
        QFile::remove(portPath);
        const TagoraRun run = PrintLine(QStringLiteral(";D;2"));
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << model << run.err.toStdString();
        const QByteArray jobs = ReadAll(portPath);
        EXPECT_TRUE(jobs.contains(Product(1).toLatin1())) << model << jobs.toStdString();
        EXPECT_TRUE(jobs.contains(Code(1).toLatin1())) << model;
        EXPECT_FALSE(jobs.contains("K000000")) << model;
        EXPECT_FALSE(jobs.contains(Code(2).toLatin1())) << model;
    }
    // The label's table gone: nothing is sent.
    QFile::remove(home.file(QStringLiteral("rows.dat")));
    QFile::remove(portPath);
    const TagoraRun run = PrintLine();
    EXPECT_EQ(run.exitCode, 1);
    // One line: the table and why it could not be opened.
    const QStringList lines = ErrLines(run);
    ASSERT_EQ(lines.size(), 1) << run.err.toStdString();
    const QString opening = QStringLiteral("tagora: the table of rows.dat could not be opened: ");
    EXPECT_TRUE(lines[0].startsWith(opening)) << run.err.toStdString();
    EXPECT_TRUE(lines[0].mid(opening.size()).contains(home.file(QStringLiteral("rows.dat")))) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(portPath));
}

// A label bound through a connection string (its FullDatabaseName), saved
// without the data-link string beside it, reopens through that string.
TEST_F(LabelTablesTest, ConnectionStringLabelReopensWithoutItsDataLinkString)
{
    const QString driver = RegisterSqliteOdbcDriver(home.path());
    if (driver.isEmpty())
        GTEST_SKIP() << "the SQLite ODBC driver (libsqliteodbc) is not installed";
    const QString db = home.file(QStringLiteral("serwer.sqlite"));
    WriteTable(db, 3);
    const QString connection = QStringLiteral("Driver={%1};Database=%2;").arg(driver, db);
    for (const char* name : {"rows.tgl", "rows.xml"}) {
        labelPath = home.file(QString::fromLatin1(name));
        WriteRowsLabel(labelPath, 35, false, [&](TLabel& label) {
            label.FullDatabaseName = connection;
            label.ADOConnectionString.clear();
            label.AccessTableName = QStringLiteral("rows");
        });
        TagoraRun run = Print();
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << name << run.err.toStdString();
        EXPECT_EQ(ReadAll(portPath).count("^XA"), 3) << name;
        EXPECT_TRUE(ReadAll(portPath).contains(Code(3).toLatin1())) << name;
        QFile::remove(portPath);
        run = PrintLine();
        EXPECT_EQ(run.exitCode, 0) << name << run.err.toStdString();
        EXPECT_TRUE(ReadAll(portPath).contains(Code(1).toLatin1())) << name;
        QFile::remove(portPath);
    }
}

}  // namespace
