// The start database: settings, opening the start table, finding or opening
// the row's label, looking the key up in the label's table and printing.
#include "core/errors.h"
#include "core/ini_file.h"
#include "model/database_binding.h"
#include "printing/start_database.h"
#include "data_sources/data_files.h"
#include "model/label.h"
#include "support/test_env.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// The main window and print engine as the start database sees them: label
// windows are labels opened on real files; printing records what it would
// print.
class FakeHost : public StartDatabaseHost {
public:
    std::vector<std::unique_ptr<TLabel>> labels;
    TLabel* active = nullptr;
    QStringList opened;
    int closeAllCalls = 0;
    struct Printed {
        TLabel* label;
        QString key;
        int quantity;
    };
    std::vector<Printed> printed;
    bool questionsConfirmed = true;
    QString keyField = QStringLiteral("KOD");

    TLabel* AddOpenLabel(const QString& path, const QString& data)
    {
        auto label = std::make_unique<TLabel>();
        label->FileName = path;
        label->FullDatabaseName = data;
        OpenDatabaseAtLoad(*label);
        labels.push_back(std::move(label));
        active = labels.back().get();
        return active;
    }

    std::vector<TLabel*> OpenLabels() override
    {
        std::vector<TLabel*> out;
        for (auto& l : labels)
            out.push_back(l.get());
        return out;
    }
    void BringToFront(TLabel* label) override { active = label; }
    void CloseAllLabels() override
    {
        ++closeAllCalls;
        labels.clear();
        active = nullptr;
    }
    void OpenLabelFile(const QString& path) override
    {
        opened << path;
        if (QFileInfo::exists(path))
            AddOpenLabel(path, dataFor.value(QFileInfo(path).fileName().toLower()));
    }
    TLabel* ActiveLabel() override { return active; }
    QString RecentFile1() override { return QString(); }
    void RefreshDatabaseValues(TLabel&) override { ++refreshes; }
    bool PrepareQuestions(TLabel&) override { return questionsConfirmed; }
    void PrintLabels(TLabel& label, int quantity) override
    {
        printed.push_back({&label, label.Data()->text(keyField), quantity});
    }

    QHash<QString, QString> dataFor;  // label file name -> its data file
    int refreshes = 0;
};

class StartDatabaseTest : public HomeTest {
protected:
    void SetUp() override
    {
        // Labels live in the program folder (WhereLabels 0); each label file
        // is bound to its own table.
        WriteFile(home.file(QStringLiteral("box.tgl")), "label");
        WriteFile(home.file(QStringLiteral("paleta.tgl")), "label");
        MakeSqliteTable(home.file(QStringLiteral("towary.dat")), QStringLiteral("towary"), {"KOD TEXT", "NAZWA TEXT"},
                        {{QStringLiteral("A-1"), QStringLiteral("Śruby")}, {QStringLiteral("B-2"), QStringLiteral("Nakrętki")},
                         {QStringLiteral("b-2x"), QStringLiteral("Inne")}});
        host.dataFor.insert(QStringLiteral("box.tgl"), home.file(QStringLiteral("towary.dat")));
        host.dataFor.insert(QStringLiteral("paleta.tgl"), home.file(QStringLiteral("towary.dat")));

        jobs = home.file(QStringLiteral("zlecenia.txt"));
        WriteFile(jobs, "Etykieta;KOD\r\n"
                        "C:\\old\\Box.TGL;B-2\r\n"
                        "D:\\inne\\paleta.tgl;A-1\r\n"
                        "box.tgl;ZZZ\r\n");
        TIniFile ini = TIniFile::Program();
        ini.WriteString(QStringLiteral("DatabaseSettings"), QStringLiteral("StartDatabase"), jobs);
        ini.WriteString(QStringLiteral("DatabaseSettings"), QStringLiteral("StartTable"), QStringLiteral("zlecenia.txt"));
        ini.WriteString(QStringLiteral("DatabaseSettings"), QStringLiteral("StartDatabaseLinkColumn"), QStringLiteral("KOD"));
        ini.WriteString(QStringLiteral("DatabaseSettings"), QStringLiteral("StartDatabaseLabelColumn"), QStringLiteral("Etykieta"));
    }

    ScopedRecordingPrompter prompts;
    FakeHost host;
    QString jobs;
    StartDatabase start;
};

TEST_F(StartDatabaseTest, RowWhoseLabelIsOpenPrintsWithThatWindow)
{
    ASSERT_EQ(start.OpenFromSettings(), StartDatabase::OpenResult::Opened);
    TLabel* box = host.AddOpenLabel(QStringLiteral("/elsewhere/box.tgl"), home.file(QStringLiteral("towary.dat")));
    host.AddOpenLabel(QStringLiteral("/elsewhere/other.tgl"), home.file(QStringLiteral("towary.dat")));
    prompts->texts = {QStringLiteral("abc"), QStringLiteral("3")};
    start.Table()->first();
    EXPECT_EQ(start.PrintCurrentRow(host), StartDatabase::PrintResult::Printed);
    EXPECT_TRUE(host.opened.isEmpty()) << "the open window is used, the file is not read again";
    EXPECT_EQ(host.closeAllCalls, 0);
    ASSERT_EQ(host.printed.size(), 1u);
    EXPECT_EQ(host.printed[0].label, box);
    EXPECT_EQ(host.printed[0].key, QStringLiteral("B-2")) << "exact match, not the case-insensitive b-2x";
    EXPECT_EQ(host.printed[0].quantity, 3);
    EXPECT_EQ(host.refreshes, 1);
    // "abc" was asked again, starting from "1".
    ASSERT_EQ(prompts->prompts.size(), 2u);
    for (const auto& p : prompts->prompts) {
        EXPECT_EQ(p.kind, QStringLiteral("inputText"));
        EXPECT_EQ(p.caption, QStringLiteral("Ile etykiet"));
        EXPECT_EQ(p.text, QStringLiteral("Liczba etykiet:"));
    }
}

TEST_F(StartDatabaseTest, RowWhoseLabelIsNotOpenClosesAllAndOpensFromTheLabelsFolder)
{
    ASSERT_EQ(start.OpenFromSettings(), StartDatabase::OpenResult::Opened);
    host.AddOpenLabel(QStringLiteral("/x/inna.tgl"), QString());
    start.Table()->first();
    start.Table()->next();
    prompts->texts = {QStringLiteral("0")};
    EXPECT_EQ(start.PrintCurrentRow(host), StartDatabase::PrintResult::Printed);
    EXPECT_EQ(host.closeAllCalls, 1);
    EXPECT_EQ(host.opened, QStringList{QDir(home.path()).filePath(QStringLiteral("paleta.tgl"))});
    ASSERT_EQ(host.printed.size(), 1u);
    EXPECT_EQ(host.printed[0].key, QStringLiteral("A-1"));
    EXPECT_EQ(host.printed[0].quantity, 0) << "0 is a whole number";
}

TEST_F(StartDatabaseTest, KeyNotInTheLabelsTableWarnsAndPrintsNothing)
{
    ASSERT_EQ(start.OpenFromSettings(), StartDatabase::OpenResult::Opened);
    start.Table()->first();
    start.Table()->moveBy(2);
    EXPECT_EQ(start.PrintCurrentRow(host), StartDatabase::PrintResult::NotFound);
    EXPECT_TRUE(host.printed.empty());
    ASSERT_EQ(prompts->prompts.size(), 1u);
    EXPECT_EQ(prompts->prompts[0].caption, QStringLiteral("Uwaga"));
    EXPECT_EQ(prompts->prompts[0].text, QStringLiteral("Nie znaleziono rekordu!"));
}

TEST_F(StartDatabaseTest, CancellingTheCountOrTheQuestionsPrintsNothing)
{
    ASSERT_EQ(start.OpenFromSettings(), StartDatabase::OpenResult::Opened);
    start.Table()->first();
    EXPECT_EQ(start.PrintCurrentRow(host), StartDatabase::PrintResult::Cancelled);  // no text: cancelled
    // "C:\old\Box.TGL" is the labels folder's "box.tgl", whatever the case.
    EXPECT_EQ(host.opened, QStringList{QDir(home.path()).filePath(QStringLiteral("box.tgl"))});
    prompts->texts = {QStringLiteral("2")};
    host.questionsConfirmed = false;
    EXPECT_EQ(start.PrintCurrentRow(host), StartDatabase::PrintResult::Cancelled);
    EXPECT_TRUE(host.printed.empty());
}

TEST_F(StartDatabaseTest, WithoutLinkOrLabelColumnNothingHappens)
{
    ASSERT_EQ(start.OpenFromSettings(), StartDatabase::OpenResult::Opened);
    TIniFile::Program().WriteString(QStringLiteral("DatabaseSettings"), QStringLiteral("StartDatabaseLinkColumn"), QString());
    start.Table()->first();
    EXPECT_EQ(start.PrintCurrentRow(host), StartDatabase::PrintResult::NotConfigured);
    EXPECT_TRUE(host.opened.isEmpty());
    EXPECT_TRUE(prompts->prompts.empty());
}

TEST_F(StartDatabaseTest, OpeningTheStartTable)
{
    TIniFile ini = TIniFile::Program();
    // An unsupported kind stops the action with a message.
    const QString dat = home.file(QStringLiteral("start.dat"));
    MakeSqliteTable(dat, QStringLiteral("start"), {"a"}, {{1}});
    ini.WriteString(QStringLiteral("DatabaseSettings"), QStringLiteral("StartDatabase"), dat);
    EXPECT_THROW(start.OpenFromSettings(), TagoraError);
    // A missing table name: the open button has to run.
    ini.WriteString(QStringLiteral("DatabaseSettings"), QStringLiteral("StartTable"), QString());
    EXPECT_EQ(start.OpenFromSettings(), StartDatabase::OpenResult::NothingOpened);

    // The open button: ".dbf" opens nothing; an Access file asks for its table.
    EXPECT_EQ(start.OpenFile(home.file(QStringLiteral("x.dbf"))), StartDatabase::OpenResult::NothingOpened);
    EXPECT_EQ(start.Table(), nullptr);
    const QString mdb = TestDataPath(QStringLiteral("mdb/jet3-tables.mdb"));
    prompts->choices = {-1};
    EXPECT_EQ(start.OpenFile(mdb), StartDatabase::OpenResult::Cancelled);
    prompts->choices = {0};
    ASSERT_EQ(start.OpenFile(mdb), StartDatabase::OpenResult::Opened);
    EXPECT_EQ(start.TableName(), QStringLiteral("Table1"));
    EXPECT_EQ(start.Table()->recordCount(), 2);
    // The settings file is never written.
    EXPECT_EQ(ini.ReadString(QStringLiteral("DatabaseSettings"), QStringLiteral("StartDatabase")), dat);
}

TEST_F(StartDatabaseTest, LabelsFolderFollowsWhereLabels)
{
    TIniFile ini = TIniFile::Program();
    const QString home_ = QDir(home.path()).path() + QLatin1Char('/');
    EXPECT_EQ(StartLabelsFolder(QString()), home_);
    ini.WriteInteger(QStringLiteral("Settings"), QStringLiteral("WhereLabels"), 1);
    EXPECT_EQ(StartLabelsFolder(QString()), home_);
    EXPECT_EQ(StartLabelsFolder(QStringLiteral("/etykiety/ostatnia.tgl")), QStringLiteral("/etykiety/"));
    ini.WriteInteger(QStringLiteral("Settings"), QStringLiteral("WhereLabels"), 2);
    ini.WriteString(QStringLiteral("Settings"), QStringLiteral("LabelsPath"), QStringLiteral("/stale"));
    EXPECT_EQ(StartLabelsFolder(QString()), QStringLiteral("/stale/"));
}

}  // namespace
