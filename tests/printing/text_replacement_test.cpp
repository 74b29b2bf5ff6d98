// Text replacement tables: the settings and the spreadsheet lookup against a
// small workbook (tests/data/text_replacement.xls, made by
// tests/data/make_text_replacement_xls.py).
#include "core/code_page.h"
#include "core/errors.h"
#include "core/ini_file.h"
#include "printing/text_replacement.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>
#include <vector>

namespace {

const QString kWorkbook = TestDataPath(QStringLiteral("text_replacement.xls"));

// The bytes the printer gets for a looked-up text.
QByteArray Lookup(int source, int target, const char* text)
{
    return ToCp1250(LookupInSpreadsheet(kWorkbook, source, target, QString::fromUtf8(text)));
}

TEST(TextReplacementTablesTest, DefaultsAndSettings)
{
    ScopedProgramHome home;
    auto tables = ReadTextReplacementTables(TIniFile::Program());
    EXPECT_EQ(tables[0].file, home.file(QStringLiteral("odpowiedniki1.xls")));
    EXPECT_EQ(tables[1].file, home.file(QStringLiteral("odpowiedniki2.xls")));
    EXPECT_EQ(tables[0].sourceObject, QStringLiteral("NazwaPierwotna1"));
    EXPECT_EQ(tables[1].targetObject, QStringLiteral("NazwaZamieniona2"));
    EXPECT_EQ(tables[0].sourceColumn, 0);
    EXPECT_EQ(tables[0].targetColumn, 1);

    QFile f(home.file(QStringLiteral("norvex.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[SzukanieTekstu]\r\nNazwaPliku2=tabele/ru.xls\r\nKomponentZrodlowy2=Towar\r\n"
            "KomponentDocelowy2=TowarRU\r\nKolumnaZrodlowa2=c\r\nKolumnaDocelowa2=Dalej\r\n"
            "NazwaPliku1=/srv/wspolne/odp.xls\r\n");
    f.close();
    tables = ReadTextReplacementTables(TIniFile::Program());
    EXPECT_EQ(tables[0].file, QStringLiteral("/srv/wspolne/odp.xls"));
    EXPECT_EQ(tables[1].file, QDir(home.path()).filePath(QStringLiteral("tabele/ru.xls")));
    EXPECT_EQ(tables[1].sourceObject, QStringLiteral("Towar"));
    EXPECT_EQ(tables[1].targetObject, QStringLiteral("TowarRU"));
    EXPECT_EQ(tables[1].sourceColumn, 2);
    EXPECT_EQ(tables[1].targetColumn, 3);
}

TEST(TextReplacementTablesTest, ColumnLetters)
{
    const std::vector<std::pair<const char*, int>> cases = {
        {"a", 0}, {"A", 0}, {"b", 1}, {"Z", 25}, {"cokolwiek", 2}, {"", -1}, {"1", -1}, {"ż", -1}};
    for (const auto& [letter, column] : cases)
        EXPECT_EQ(SpreadsheetColumn(QString::fromUtf8(letter)), column) << letter;
}

TEST(TextReplacementTablesTest, TableChosenByExactNameWhenBothObjectsExist)
{
    std::array<TextReplacementTable, 2> tables;
    tables[0].sourceObject = QStringLiteral("Src");
    tables[0].targetObject = QStringLiteral("Dst");
    tables[1].sourceObject = QStringLiteral("Src");
    tables[1].targetObject = QStringLiteral("Dst2");
    QSet<QString> existing = {QStringLiteral("Src"), QStringLiteral("Dst"), QStringLiteral("Dst2")};
    const auto exists = [&](const QString& name) { return existing.contains(name); };

    EXPECT_EQ(TextReplacementTableFor(QStringLiteral("Src"), tables, exists), &tables[0]);
    EXPECT_EQ(TextReplacementTableFor(QStringLiteral("Dst2"), tables, exists), &tables[1]);
    EXPECT_EQ(TextReplacementTableFor(QStringLiteral("src"), tables, exists), nullptr);
    EXPECT_EQ(TextReplacementTableFor(QStringLiteral("Other"), tables, exists), nullptr);
    existing.remove(QStringLiteral("Dst"));  // table 1 incomplete: table 2 takes over
    EXPECT_EQ(TextReplacementTableFor(QStringLiteral("Src"), tables, exists), &tables[1]);
    existing.remove(QStringLiteral("Dst2"));
    EXPECT_EQ(TextReplacementTableFor(QStringLiteral("Src"), tables, exists), nullptr);
}

TEST(SpreadsheetLookupTest, FindsTheFirstMatchingRowOfTheFirstSheet)
{
    ASSERT_TRUE(QFile::exists(kWorkbook));
    // Cyrillic equivalents arrive as their Windows-1251 bytes.
    EXPECT_EQ(Lookup(0, 1, "Mleko"), QByteArray("\xCC\xEE\xEB\xEE\xEA\xEE"));  // the first of two rows
    EXPECT_EQ(Lookup(0, 1, "Chleb żytni"), QByteArray("\xD5\xEB\xE5\xE1 \xF0\xE6\xE0\xED\xEE\xE9"));
    EXPECT_EQ(Lookup(0, 1, "5901234"), QByteArray("\xCA\xEE\xE4"));  // a number cell read as its digits
    EXPECT_EQ(Lookup(0, 2, "12.5"), QByteArray("Half"));
    // The target column is read in Windows-1251, which has no Polish letters.
    EXPECT_EQ(Lookup(2, 0, "Bread"), QByteArray("Chleb ?ytni"));
    EXPECT_EQ(Lookup(0, 1, "Ser"), QByteArray());      // found, but the target cell is empty
    EXPECT_EQ(Lookup(0, 9, "Ser"), QByteArray());      // a target column beyond the sheet
}

TEST(SpreadsheetLookupTest, NoMatchGivesEmptyText)
{
    EXPECT_EQ(Lookup(0, 1, "Masło"), QByteArray());  // below the first empty source cell
    EXPECT_EQ(Lookup(0, 1, "Jajko"), QByteArray());  // only on the second sheet
    EXPECT_EQ(Lookup(0, 1, "mleko"), QByteArray());  // exact comparison
    EXPECT_EQ(Lookup(0, 1, ""), QByteArray());
    EXPECT_EQ(Lookup(5, 1, "Mleko"), QByteArray());  // an empty source column
}

TEST(SpreadsheetLookupTest, WorkbookThatCannotBeOpenedIsAnError)
{
    ScopedProgramHome home;
    const QString missing = home.file(QStringLiteral("odpowiedniki1.xls"));
    try {
        LookupInSpreadsheet(missing, 0, 1, QStringLiteral("Mleko"));
        ADD_FAILURE() << "no error for a missing workbook";
    } catch (const TagoraError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Nie można otworzyć pliku ") + missing);
    }

    const QString notAWorkbook = home.file(QStringLiteral("tekst.xls"));
    {
        QFile f(notAWorkbook);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Mleko;Молоко\r\n");
    }
    EXPECT_THROW(LookupInSpreadsheet(notAWorkbook, 0, 1, QStringLiteral("Mleko")), TagoraError);
    EXPECT_THROW(LookupInSpreadsheet(kWorkbook, -1, 1, QStringLiteral("Mleko")), TagoraError);
    EXPECT_THROW(LookupInSpreadsheet(kWorkbook, 0, -1, QStringLiteral("Mleko")), TagoraError);
}

}  // namespace

namespace {

// Replacement workbooks come from outside: one that makes the spreadsheet
// library fail costs a message; and a workbook replaced between two prints
// is read again.
TEST(SpreadsheetLookupTest, HostileWorkbookIsAMessageAndAReplacedOneIsReadAgain)
{
    ScopedProgramHome home;
    const QString hostile = home.file(QStringLiteral("odpowiedniki1.xls"));
    ASSERT_TRUE(QFile::copy(TestDataPath(QStringLiteral("hostile/workbook-underflow.xls")), hostile));
    EXPECT_THROW(LookupInSpreadsheet(hostile, 0, 1, QStringLiteral("Mleko")), TagoraError);

    const QString table = home.file(QStringLiteral("odpowiedniki2.xls"));
    ASSERT_TRUE(QFile::copy(kWorkbook, table));
    EXPECT_EQ(ToCp1250(LookupInSpreadsheet(table, 0, 1, QStringLiteral("Mleko"))), QByteArray("\xCC\xEE\xEB\xEE\xEA\xEE"));
    ASSERT_TRUE(QFile::remove(table));
    ASSERT_TRUE(QFile::copy(hostile, table));
    EXPECT_THROW(LookupInSpreadsheet(table, 0, 1, QStringLiteral("Mleko")), TagoraError);
}

}  // namespace
