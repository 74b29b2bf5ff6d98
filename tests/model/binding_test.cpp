// Binding a label to a table: the open paths, the questions they ask, the
// folder rules at load, closing, the field chooser and the values objects
// take from the current record.
#include "core/code_page.h"
#include "core/errors.h"
#include "core/ini_file.h"
#include "data/connection_templates.h"
#include "model/database_binding.h"
#include "data/dataset.h"
#include "model/record_values.h"
#include "data_sources/data_files.h"
#include "model/label.h"
#include "model/label_database.h"
#include "model/thermal_object.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class PlainObject : public TThermalObject {
public:
    explicit PlainObject(TLabel* label) : TThermalObject(label, otNumerator) {}
    std::unique_ptr<TThermalObject> Clone() const override { return std::make_unique<PlainObject>(m_label); }
};

PlainObject* AddPlain(TLabel& label, const QString& name, const QString& field)
{
    auto* o = static_cast<PlainObject*>(label.Add(std::make_unique<PlainObject>(&label)));
    o->ObjectName = name;
    o->Field = field;
    return o;
}

void MakeTowary(const QString& path)
{
    MakeSqliteTable(path, QStringLiteral("towary"), {"KOD TEXT", "NAZWA TEXT", "ILE INTEGER"},
                    {{QStringLiteral("A1"), QStringLiteral("Śruba"), 3}, {QStringLiteral("B2"), QVariant(), 5}});
}

class Binding : public HomeTest {
protected:
    TIniFile ini() const { return TIniFile::Program(); }
    ScopedRecordingPrompter prompts;
};

TEST_F(Binding, TemplatesHaveTheirDefaultsAndFollowTheSettingsFile)
{
    EXPECT_EQ(AccessConnectionString(QStringLiteral("/d/b.mdb")),
              QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/b.mdb;Persist Security Info=False"));
    EXPECT_EQ(ExcelConnectionString(QStringLiteral("/d/a.xls"), false),
              QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/a.xls;Extended Properties=\"Excel 8.0;HDR=No;IMEX=1;Persist Security Info=False\""));
    EXPECT_EQ(TextConnectionString(QStringLiteral("/d/")),
              QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/;Extended Properties=\"text;HDR=Yes;FMT=Delimited\""));
    EXPECT_EQ(DBaseConnectionString(QStringLiteral("/d")),
              QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d;Extended Properties=dBASE IV;User ID=Admin"));
    EXPECT_EQ(FoxProConnectionString(QStringLiteral("/d")),
              QStringLiteral("Provider=VFPOLEDB.1;Data Source=/d;Password=\"\";Collating Sequence=MACHINE;"));
    ASSERT_TRUE(ini().WriteString(QStringLiteral("DatabaseSettings"), QStringLiteral("AccessConnectionString"),
                                  QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;Data Source=%s;100%%")));
    EXPECT_EQ(AccessConnectionString(QStringLiteral("/d/b.mdb")),
              QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;Data Source=/d/b.mdb;100%"));
}

TEST_F(Binding, MenuOpenOfEachKindAsksWhatItNeeds)
{
    QTemporaryDir dir;
    TLabel label;

    const QString dat = dir.filePath(QStringLiteral("towary.dat"));
    MakeTowary(dat);
    ASSERT_TRUE(OpenDatabaseFile(label, dat));
    EXPECT_EQ(label.FullDatabaseName, dat);
    ASSERT_TRUE(label.Data());
    EXPECT_EQ(label.Data()->recordCount(), 2);
    EXPECT_TRUE(prompts->prompts.empty());
    // Choosing it again replaces the table (the new one starts at its
    // first record).
    label.Data()->next();
    ASSERT_TRUE(OpenDatabaseFile(label, dat));
    EXPECT_EQ(label.Data()->recNo(), 1);

    // Access: the table chooser; Cancel leaves no table.
    const QString mdb = dir.filePath(QStringLiteral("baza.mdb"));
    ASSERT_TRUE(QFile::copy(TestDataPath(QStringLiteral("mdb/jet3-tables.mdb")), mdb));
    prompts->choices = {-1};
    EXPECT_FALSE(OpenDatabaseFile(label, mdb));
    EXPECT_EQ(label.Data(), nullptr);
    EXPECT_EQ(label.FullDatabaseName, mdb);
    ASSERT_EQ(prompts->prompts.size(), 1u);
    EXPECT_EQ(prompts->prompts[0].kind, QStringLiteral("chooseItem"));
    EXPECT_EQ(prompts->prompts[0].caption, QStringLiteral("Nazwa tabeli"));
    EXPECT_EQ(prompts->prompts[0].text, QStringLiteral("Table1\nTable2\nTable3\nTable4"));
    prompts->choices = {0};
    ASSERT_TRUE(OpenDatabaseFile(label, mdb));
    EXPECT_EQ(label.AccessTableName, QStringLiteral("Table1"));
    EXPECT_EQ(label.Data()->recordCount(), 2);

    // dBASE: the FoxPro question decides the flag.
    const QString dbf = dir.filePath(QStringLiteral("tab.dbf"));
    MakeDbf(dbf, {{"K", 'C', 4, 0}}, {{QStringLiteral("x")}});
    prompts->prompts.clear();
    prompts->answers = {Answer::Yes};
    ASSERT_TRUE(OpenDatabaseFile(label, dbf));
    EXPECT_TRUE(label.FoxPro);
    EXPECT_EQ(label.AccessTableName, QStringLiteral("tab.dbf"));
    ASSERT_EQ(prompts->prompts.size(), 1u);
    EXPECT_EQ(prompts->prompts[0].kind, QStringLiteral("yesNo"));
    EXPECT_EQ(prompts->prompts[0].caption, QStringLiteral("DBF"));
    EXPECT_EQ(prompts->prompts[0].text, QStringLiteral("Plik w formacie FoxPro?"));
    prompts->answers = {Answer::No};
    ASSERT_TRUE(OpenDatabaseFile(label, dbf));
    EXPECT_FALSE(label.FoxPro);

    // Text: the file is the table, nothing is asked.
    const QString txt = dir.filePath(QStringLiteral("lista.txt"));
    WriteFile(txt, "a;b\n1;2\n");
    prompts->prompts.clear();
    ASSERT_TRUE(OpenDatabaseFile(label, txt));
    EXPECT_EQ(label.AccessTableName, QStringLiteral("lista.txt"));
    EXPECT_EQ(label.Data()->fieldNames(), (QStringList{"a", "b"}));
    EXPECT_TRUE(prompts->prompts.empty());
}

TEST_F(Binding, SpreadsheetWithoutHeaderRowListsColumnLettersAndMapsThemBack)
{
    QTemporaryDir dir;
    const QString xls = dir.filePath(QStringLiteral("arkusz.xls"));
    MakeXls(xls, QStringLiteral("ws = wb.add_sheet('Inne')\nws.write(0,0,'x')\n"
                                "ws = wb.add_sheet('Arkusz1')\n"
                                "for c in range(28): ws.write(0, c, 'v%d' % c)\n"));
    TLabel label;
    prompts->answers = {Answer::Cancel};
    EXPECT_FALSE(OpenDatabaseFile(label, xls));
    EXPECT_EQ(label.Data(), nullptr);
    EXPECT_EQ(label.FullDatabaseName, xls);
    EXPECT_TRUE(DatabaseMenuEnabled(label)) << "a workbook enables the menu even without a table";
    EXPECT_EQ(prompts->prompts[0].caption, QStringLiteral("Właściwości bazy danych"));
    EXPECT_EQ(prompts->prompts[0].text, QStringLiteral("Nazwy kolumn w pierwszym wierszu?"));

    prompts->answers = {Answer::No};
    prompts->choices = {1};
    ASSERT_TRUE(OpenDatabaseFile(label, xls));
    EXPECT_FALSE(label.ColumnNamesInFirstRow);
    EXPECT_EQ(label.AccessTableName, QStringLiteral("Arkusz1$"));
    QStringList letters;
    for (char c = 'A'; c <= 'Z'; ++c)
        letters << QString(QLatin1Char(c));
    letters << QStringLiteral("AA") << QStringLiteral("AB");
    EXPECT_EQ(FieldChooserItems(label), letters);
    EXPECT_EQ(label.MapFieldName(QStringLiteral("AB")), QStringLiteral("F28"));

    PlainObject* o = AddPlain(label, QStringLiteral("Tekst1"), QStringLiteral("AB"));
    label.Data()->first();
    EXPECT_EQ(ValueFieldText(*o), QStringLiteral("v27"));
}

TEST(ColumnLetters, IndexToLetters)
{
    const struct {
        int index;
        const char* letters;
    } cases[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {27, "AB"}, {51, "AZ"}, {52, "BA"}, {701, "ZZ"}};
    for (const auto& c : cases)
        EXPECT_EQ(ColumnLetters(c.index), QString::fromLatin1(c.letters)) << c.index;
}

TEST_F(Binding, FieldChooserSortsFieldNames)
{
    QTemporaryDir dir;
    const QString dat = dir.filePath(QStringLiteral("towary.dat"));
    MakeTowary(dat);
    TLabel label;
    ASSERT_TRUE(OpenDatabaseFile(label, dat));
    EXPECT_EQ(FieldChooserItems(label), (QStringList{"ILE", "KOD", "NAZWA"}));
}

TEST_F(Binding, EngineErrorsAreShownWithTheEnginesTextAndLeaveNoData)
{
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("zla.dat"));
    WriteFile(broken, QByteArray(2048, 'z'));
    TLabel label;
    EXPECT_FALSE(OpenDatabaseFile(label, broken));
    EXPECT_EQ(label.Data(), nullptr);
    ASSERT_EQ(prompts->prompts.size(), 1u);
    EXPECT_EQ(prompts->prompts[0].caption, QStringLiteral("Błąd"));
    EXPECT_TRUE(prompts->prompts[0].text.contains(QStringLiteral("not a database"))) << prompts->prompts[0].text.toStdString();
}

TEST_F(Binding, LoadTakesTheFolderFromWhereDatabase)
{
    QTemporaryDir labels, stored, fixed;
    for (const QString& folder : {labels.path(), stored.path(), fixed.path(), home.path()})
        MakeSqliteTable(folder + QStringLiteral("/towary.dat"), QStringLiteral("towary"), {"GDZIE TEXT"},
                        {{folder}});
    ASSERT_TRUE(ini().WriteString(QStringLiteral("Settings"), QStringLiteral("DatabasePath"), fixed.path()));
    const struct {
        int where;
        QString expected;
    } cases[] = {{0, home.path()}, {1, stored.path()}, {2, fixed.path()}, {3, labels.path()}};
    for (const auto& c : cases) {
        ASSERT_TRUE(ini().WriteInteger(QStringLiteral("Settings"), QStringLiteral("WhereDatabase"), c.where));
        TLabel label;
        label.FileName = labels.filePath(QStringLiteral("etykieta.tgl"));
        label.FullDatabaseName = stored.filePath(QStringLiteral("towary.dat"));
        OpenDatabaseAtLoad(label);
        ASSERT_TRUE(label.Data()) << c.where;
        label.Data()->first();
        EXPECT_EQ(label.Data()->text(QStringLiteral("GDZIE")), c.expected) << c.where;
    }
    EXPECT_TRUE(prompts->prompts.empty());
}

TEST_F(Binding, MissingFileAtLoadWarnsAndTheLabelHasNoData)
{
    ASSERT_TRUE(ini().WriteInteger(QStringLiteral("Settings"), QStringLiteral("WhereDatabase"), 3));
    QTemporaryDir labels;
    TLabel label;
    label.FileName = labels.filePath(QStringLiteral("e.tgl"));
    label.FullDatabaseName = QStringLiteral("C:\\DANE\\brak.dat");
    OpenDatabaseAtLoad(label);
    EXPECT_EQ(label.Data(), nullptr);
    ASSERT_EQ(prompts->prompts.size(), 1u);
    EXPECT_EQ(prompts->prompts[0].caption, QStringLiteral("Uwaga"));
    EXPECT_EQ(prompts->prompts[0].text, QStringLiteral("Nie można otworzyć pliku ") + labels.path() + QStringLiteral("/brak.dat"));

    // Four characters name a database; three do not.
    prompts->prompts.clear();
    label.FullDatabaseName = QStringLiteral("x.db");
    OpenDatabaseAtLoad(label);
    EXPECT_EQ(prompts->prompts.size(), 1u);
    prompts->prompts.clear();
    label.FullDatabaseName = QStringLiteral("a.b");
    OpenDatabaseAtLoad(label);
    EXPECT_TRUE(prompts->prompts.empty());
    EXPECT_FALSE(NamesDatabase(QStringLiteral("a.b")));
    EXPECT_TRUE(NamesDatabase(QStringLiteral("x.db")));
}

TEST_F(Binding, FoxProTableIsStoredAsDfpAndReopensFromAWindowsPath)
{
    ASSERT_TRUE(ini().WriteInteger(QStringLiteral("Settings"), QStringLiteral("WhereDatabase"), 3));
    QTemporaryDir labels;
    MakeDbf(labels.filePath(QStringLiteral("magazyn.dbf")), {{"KOD", 'C', 6, 0}}, {{QStringLiteral("K-1")}});
    TLabel label;
    label.FileName = labels.filePath(QStringLiteral("e.tgl"));
    label.FullDatabaseName = QStringLiteral("C:\\Dane\\MAGAZYN.DBF");
    label.FoxPro = true;
    EXPECT_EQ(StoredDatabaseName(label), QStringLiteral("C:\\Dane\\MAGAZYN.DFP"));

    TLabel loaded;
    loaded.FileName = label.FileName;
    ApplyStoredDatabaseName(loaded, StoredDatabaseName(label));
    EXPECT_EQ(loaded.FullDatabaseName, QStringLiteral("C:\\Dane\\MAGAZYN.DBF"));
    EXPECT_TRUE(loaded.FoxPro);
    OpenDatabaseAtLoad(loaded);
    ASSERT_TRUE(loaded.Data()) << (prompts->prompts.empty() ? "" : prompts->prompts[0].text.toStdString());
    loaded.Data()->first();
    EXPECT_EQ(loaded.Data()->text(QStringLiteral("KOD")), QStringLiteral("K-1"));

    ApplyStoredDatabaseName(loaded, QStringLiteral("/d/zwykla.dbf"));
    EXPECT_FALSE(loaded.FoxPro);
    EXPECT_EQ(loaded.FullDatabaseName, QStringLiteral("/d/zwykla.dbf"));
}

TEST_F(Binding, SpreadsheetWithoutStoredSheetAsksOnceAndTakesTheSelectionEvenOnCancel)
{
    ASSERT_TRUE(ini().WriteInteger(QStringLiteral("Settings"), QStringLiteral("WhereDatabase"), 1));
    QTemporaryDir dir;
    const QString xls = dir.filePath(QStringLiteral("a.xls"));
    MakeXls(xls, QStringLiteral("ws = wb.add_sheet('Pierwszy')\nws.write(0,0,'N')\nws.write(1,0,'w')\n"
                                "ws = wb.add_sheet('Drugi')\nws.write(0,0,'N')\n"));
    TLabel label;
    label.FullDatabaseName = xls;
    prompts->choices = {-1};
    OpenDatabaseAtLoad(label);
    EXPECT_EQ(label.AccessTableName, QStringLiteral("Pierwszy$"));
    ASSERT_TRUE(label.Data());
    EXPECT_EQ(label.Data()->recordCount(), 1);
}

TEST_F(Binding, ConnectionStringLabelsOpenAndReopenThroughTheirString)
{
    QTemporaryDir dir;
    const QString driver = RegisterSqliteOdbcDriver(dir.path());
    ASSERT_FALSE(driver.isEmpty()) << "the SQLite ODBC driver (libsqliteodbc) is not installed";
    const QString db = dir.filePath(QStringLiteral("serwer.sqlite"));
    MakeTowary(db);
    const QString connection = QStringLiteral("Driver={%1};Database=%2;").arg(driver, db);

    TLabel label;
    prompts->choices = {0};
    ASSERT_TRUE(OpenDatabaseConnection(label, connection));
    EXPECT_EQ(label.FullDatabaseName, connection);
    EXPECT_EQ(label.ADOConnectionString, connection);
    EXPECT_EQ(label.AccessTableName, QStringLiteral("towary"));

    TLabel reloaded;
    reloaded.FullDatabaseName = connection;
    reloaded.AccessTableName = QStringLiteral("towary");
    OpenDatabaseAtLoad(reloaded);
    ASSERT_TRUE(reloaded.Data());
    EXPECT_EQ(reloaded.Data()->recordCount(), 2);

    CloseDatabase(reloaded);
    EXPECT_EQ(reloaded.Data(), nullptr);
    EXPECT_TRUE(reloaded.FullDatabaseName.isEmpty());
    EXPECT_TRUE(reloaded.ADOConnectionString.isEmpty());
    EXPECT_FALSE(DatabaseMenuEnabled(reloaded));
}

// A stored sheet the workbook no longer has: the operator chooses another
// one; without an operator the label stays without data and the message
// names the sheet, since the first sheet holds records it was never bound to.
TEST_F(Binding, StoredSheetThatIsGoneIsChosenAgainOnlyByAnOperator)
{
    ASSERT_TRUE(ini().WriteInteger(QStringLiteral("Settings"), QStringLiteral("WhereDatabase"), 1));
    QTemporaryDir dir;
    const QString xls = dir.filePath(QStringLiteral("a.xls"));
    MakeXls(xls, QStringLiteral("ws = wb.add_sheet('Pierwszy')\nws.write(0,0,'N')\nws.write(1,0,'w')\n"
                                "ws = wb.add_sheet('Drugi')\nws.write(0,0,'N')\n"));
    for (const bool present : {true, false}) {
        prompts->prompts.clear();
        prompts->operatorPresent = present;
        prompts->choices = {1};
        TLabel label;
        label.FullDatabaseName = xls;
        label.AccessTableName = QStringLiteral("Usuniety$");
        OpenDatabaseAtLoad(label);
        ASSERT_EQ(prompts->prompts.size(), 1u) << present;
        if (present) {
            EXPECT_EQ(prompts->prompts[0].kind, QStringLiteral("chooseItem"));
            EXPECT_EQ(label.AccessTableName, QStringLiteral("Drugi$"));
            ASSERT_TRUE(label.Data());
        } else {
            EXPECT_EQ(prompts->prompts[0].kind, QStringLiteral("message"));
            EXPECT_EQ(prompts->prompts[0].text, QStringLiteral("the table \"Usuniety$\" is not in %1, which holds only "
                                                               "Pierwszy$, Drugi$").arg(xls));
            EXPECT_EQ(label.AccessTableName, QStringLiteral("Usuniety$"));
            EXPECT_EQ(label.Data(), nullptr);
        }
    }
    // The same for a table of an Access file.
    const QString mdb = dir.filePath(QStringLiteral("b.mdb"));
    ASSERT_TRUE(QFile::copy(TestDataPath(QStringLiteral("mdb/jet3-tables.mdb")), mdb));
    prompts->prompts.clear();
    TLabel access;
    access.FullDatabaseName = mdb;
    access.AccessTableName = QStringLiteral("Usunieta");
    OpenDatabaseAtLoad(access);
    EXPECT_EQ(access.Data(), nullptr);
    ASSERT_EQ(prompts->prompts.size(), 1u);
    EXPECT_TRUE(prompts->prompts[0].text.startsWith(QStringLiteral("the table \"Usunieta\" is not in ") + mdb));
    prompts->operatorPresent = true;

    // The stored name in another letter case is the label's own sheet.
    prompts->prompts.clear();
    TLabel label;
    label.FullDatabaseName = xls;
    label.AccessTableName = QStringLiteral("PIERWSZY$");
    OpenDatabaseAtLoad(label);
    EXPECT_TRUE(prompts->prompts.empty());
    ASSERT_TRUE(label.Data());
    EXPECT_EQ(label.Data()->recordCount(), 1);
}

// Older label files keep a connection string in FullDatabaseName only; an
// installed opener is handed that string, not a file named after it.
TEST_F(Binding, OpenerIsGivenTheConnectionStringWithOrWithoutItsDataLinkCopy)
{
    const QString connection = QStringLiteral("Driver={TagoraSQLite};Database=/srv/serwer.sqlite;");
    QStringList asked;
    LabelDatasetOpener previous = SetLabelDatasetOpener([&](const TLabel&, const QString& source) {
        asked << source;
        return std::unique_ptr<Dataset>();
    });
    for (const QString& dataLink : {QString(), connection}) {
        TLabel label;
        label.FullDatabaseName = connection;
        label.ADOConnectionString = dataLink;
        OpenLabelDatabase(label, QStringLiteral("/srv/e.tgl"));
    }
    SetLabelDatasetOpener(previous);
    EXPECT_EQ(asked, QStringList({connection, connection}));
    EXPECT_TRUE(prompts->prompts.empty());
}

TEST_F(Binding, RefreshShowsRowsOthersAddedAndKeepsTheRecordNumber)
{
    QTemporaryDir dir;
    const QString dat = dir.filePath(QStringLiteral("towary.dat"));
    MakeTowary(dat);
    TLabel label;
    ASSERT_TRUE(OpenDatabaseFile(label, dat));
    label.Data()->first();
    label.Data()->next();
    ExecSqlite(dat, {"INSERT INTO towary VALUES('C3', 'Nowy', 1)"});
    ASSERT_TRUE(RefreshTable(label));
    EXPECT_EQ(label.Data()->recordCount(), 3);
    EXPECT_EQ(label.Data()->recNo(), 2);
    EXPECT_EQ(label.Data()->text(QStringLiteral("KOD")), QStringLiteral("B2"));

    // The file gone: the message, and no data.
    ASSERT_TRUE(QFile::remove(dat));
    EXPECT_FALSE(RefreshTable(label));
    EXPECT_EQ(label.Data(), nullptr);
    ASSERT_EQ(prompts->prompts.size(), 1u);
    EXPECT_EQ(prompts->prompts[0].caption, QStringLiteral("Błąd"));
}

TEST_F(Binding, ValuesFromTheCurrentRecord)
{
    QTemporaryDir dir;
    const QString dat = dir.filePath(QStringLiteral("towary.dat"));
    MakeTowary(dat);
    TLabel label;
    ASSERT_TRUE(OpenDatabaseFile(label, dat));
    PlainObject* name = AddPlain(label, QStringLiteral("Nazwa1"), QStringLiteral("nazwa"));
    PlainObject* missing = AddPlain(label, QStringLiteral("Kod2"), QStringLiteral("KODX"));
    label.Data()->first();
    EXPECT_EQ(ValueFieldText(*name), QStringLiteral("Śruba"));
    EXPECT_EQ(TrueTypeFieldText(*name), QStringLiteral("Śruba"));
    EXPECT_EQ(ValueFieldText(*missing), std::nullopt);
    ASSERT_EQ(prompts->prompts.size(), 1u);
    EXPECT_EQ(prompts->prompts[0].caption, QStringLiteral("Uwaga"));
    EXPECT_EQ(prompts->prompts[0].text, QStringLiteral("Pole KODX skojarzone z komponentem Kod2 nie istnieje w bazie!!!"));
    EXPECT_THROW(TrueTypeFieldText(*missing), TagoraError);

    label.Data()->next();
    EXPECT_EQ(TrueTypeFieldText(*name), QString()) << "null reads empty";
    name->Field.clear();
    EXPECT_EQ(ValueFieldText(*name), std::nullopt);
}

TEST_F(Binding, MazoviaOptionConvertsTrueTypeValues)
{
    QTemporaryDir dir;
    // A dBASE table written by a DOS program: Mazovia bytes read as the
    // program's code page until the option converts them.
    const QByteArray mazovia("\x86\x8d\x91\x92\xa4\xa2\x9e\xa6\xa7");  // ąćęłńóśźż
    const QString asRead = FromCp1250(mazovia);
    const QString path = dir.filePath(QStringLiteral("dos.dbf"));
    MakeDbf(path, {{"NAZWA", 'C', 12, 0}}, {{asRead}});
    TLabel label;
    prompts->answers = {Answer::No};
    ASSERT_TRUE(OpenDatabaseFile(label, path));
    PlainObject* o = AddPlain(label, QStringLiteral("T"), QStringLiteral("NAZWA"));
    label.Data()->first();
    EXPECT_EQ(TrueTypeFieldText(*o), asRead);
    ASSERT_TRUE(TIniFile::Program().WriteBool(QStringLiteral("Konwersja"), QStringLiteral("Mazovia"), true));
    EXPECT_EQ(TrueTypeFieldText(*o), QStringLiteral("ąćęłńóśźż"));
    EXPECT_EQ(ValueFieldText(*o), asRead) << "only TrueType texts convert";
}

}  // namespace
