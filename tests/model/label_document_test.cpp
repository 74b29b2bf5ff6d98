#include "label_file_support.h"

#include "core/ini_file.h"
#include "core/program_folder.h"
#include "model/label_database.h"
#include "model/label_document.h"
#include "settings/lang_resource.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include "data/dataset.h"
#include <unistd.h>

namespace {

class Documents : public HomeTest {
protected:
    ScopedRecordingPrompter prompts;

    QString SaveNew(const QString& name)
    {
        TLabel label;
        const QString path = home.file(name);
        WriteBytes(path, IsXmlLabelPath(path) ? WriteLabelXml(label) : WriteLabelRecord(label));
        return path;
    }
};

// A kind whose record cannot be written (say, its picture went missing
// half-way through the save).
class Unwritable : public TestObject {
public:
    using TestObject::TestObject;
    void WriteBinary(BinaryWriter& out, int version) const override
    {
        WriteBinaryBase(out, version);
        throw TagoraError("obraz niedostępny");
    }
    void WriteXml(pugi::xml_node&) const override { throw TagoraError("obraz niedostępny"); }
};

}  // namespace

TEST_F(Documents, OpenPicksTheFormatByExtension)
{
    const QString tgl = SaveNew("a.tgl");
    const QString xml = SaveNew("b.Xml");
    std::unique_ptr<TLabel> a = OpenLabelFile(tgl);
    std::unique_ptr<TLabel> b = OpenLabelFile(xml);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->FileName, tgl);
    EXPECT_EQ(b->FileName, xml);
    EXPECT_FALSE(a->NeverSaved);
    EXPECT_FALSE(b->IsModified());
    // an XML file under a record-format name is not a label
    QFile::copy(xml, home.file("c.tgl"));
    EXPECT_EQ(OpenLabelFile(home.file("c.tgl")), nullptr);
    ASSERT_EQ(prompts->prompts.size(), 1u);
    EXPECT_EQ(prompts->prompts[0].caption, ErrorCaption());
}

TEST_F(Documents, MissingFileIsReported)
{
    EXPECT_EQ(OpenLabelFile(home.file("nie.tgl")), nullptr);
    int counter = 0;
    EXPECT_EQ(ImportLabelFile(home.file("nie.etk"), counter), nullptr);
    EXPECT_EQ(counter, 0);
    ASSERT_EQ(prompts->prompts.size(), 2u);
    EXPECT_EQ(prompts->prompts[0].kind, "message");
    EXPECT_EQ(prompts->prompts[0].caption, "Uwaga");
    EXPECT_EQ(prompts->prompts[0].text, "Nie można otworzyć pliku " + home.file("nie.tgl"));
}

TEST_F(Documents, AlreadyOpenByFileNameInAnyCase)
{
    TLabel a, b;
    a.FileName = "/etykiety/Cena.tgl";
    b.FileName = "/inne/Waga.XML";
    const std::vector<const TLabel*> open{&a, &b};
    EXPECT_EQ(FindOpenLabel(open, "/gdzie/indziej/cena.TGL"), 0);
    EXPECT_EQ(FindOpenLabel(open, "waga.xml"), 1);
    EXPECT_EQ(FindOpenLabel(open, "/etykiety/Cena2.tgl"), -1);
}

TEST_F(Documents, ImportIsANewChangedLabel)
{
    BinaryWriter w;
    w.byte(0);
    for (int16_t v : {int16_t(40), int16_t(20)})
        w.int16(v);
    w.float64(1.0);
    for (int16_t v : {int16_t(10)})
        w.int16(v);
    w.byte('3');
    w.int16(1);
    w.byte(0);
    w.int16(0);
    w.int16(263);
    w.byte(0);
    w.int16(1);
    WriteBytes(home.file("stara.etk"), w.data());
    int counter = 4;
    std::unique_ptr<TLabel> label = ImportLabelFile(home.file("stara.etk"), counter);
    ASSERT_TRUE(label);
    EXPECT_EQ(counter, 5);
    EXPECT_EQ(label->FileName, ProgramFile("Etykieta5.tgl"));
    EXPECT_TRUE(label->IsModified());
    EXPECT_TRUE(label->NeverSaved);
    EXPECT_EQ(label->WidthMM, 400);
    EXPECT_EQ(label->Port.Name, "COM1:");
    EXPECT_EQ(SaveLabel(*label), SaveResult::NeedsName);
    EXPECT_FALSE(QFile::exists(label->FileName));
}

TEST_F(Documents, SaveWritesTheLabelsOwnFormat)
{
    const QString xml = SaveNew("x.xml");
    std::unique_ptr<TLabel> label = OpenLabelFile(xml);
    ASSERT_TRUE(label);
    label->HeadHeat = 9;
    label->Modified = true;
    EXPECT_EQ(SaveLabel(*label), SaveResult::Saved);
    EXPECT_FALSE(label->IsModified());
    EXPECT_TRUE(ReadBytes(xml).startsWith("<?xml"));
    EXPECT_EQ(OpenLabelFile(xml)->HeadHeat, 9);

    // Save As always writes the record format, under ".tgl"
    EXPECT_TRUE(SaveLabelAs(*label, home.file("kopia.xml")));
    EXPECT_EQ(label->FileName, home.file("kopia.tgl"));
    EXPECT_FALSE(QFile::exists(home.file("kopia.xml")));
    BinaryReader in(ReadBytes(home.file("kopia.tgl")));
    EXPECT_DOUBLE_EQ(in.float64(), 1.32);
    EXPECT_EQ(SaveAsPath("/a/b.c/nazwa"), "/a/b.c/nazwa.tgl");
    EXPECT_EQ(SaveAsPath("/a/nazwa.etk"), "/a/nazwa.tgl");

    label->ReadOnly = true;
    EXPECT_EQ(SaveLabel(*label), SaveResult::NeedsName);
    TLabel fresh;
    EXPECT_EQ(SaveLabel(fresh), SaveResult::NeedsName);
    EXPECT_TRUE(prompts->prompts.empty());
}

TEST_F(Documents, AFailedSaveLeavesTheOldFileAndTheChange)
{
    for (const char* name : {"stala.tgl", "stala.xml"}) {
        const QString path = SaveNew(name);
        const QByteArray before = ReadBytes(path);
        std::unique_ptr<TLabel> label = OpenLabelFile(path);
        ASSERT_TRUE(label);
        label->Add(std::make_unique<TestObject>(label.get()));
        label->Add(std::make_unique<Unwritable>(label.get()));
        label->Add(std::make_unique<TestObject>(label.get()));
        label->Modified = true;
        EXPECT_EQ(SaveLabel(*label), SaveResult::Failed);
        EXPECT_EQ(ReadBytes(path), before) << name;
        EXPECT_TRUE(label->IsModified()) << name;
        ASSERT_FALSE(prompts->prompts.empty());
        EXPECT_EQ(prompts->prompts.back().caption, ErrorCaption());
        EXPECT_TRUE(prompts->prompts.back().text.contains("obraz niedostępny"));
    }
    // nothing half-written is left beside the files
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(Documents, AFolderThatCannotBeWrittenFailsTheSave)
{
    TLabel gone;
    gone.FileName = home.file("usuniety/a.tgl");
    gone.NeverSaved = false;
    EXPECT_EQ(SaveLabel(gone), SaveResult::Failed);
    EXPECT_TRUE(gone.IsModified());
    EXPECT_FALSE(QFile::exists(gone.FileName));
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    QDir(home.path()).mkdir("ro");
    const QString path = home.file("ro/a.tgl");
    WriteBytes(path, "old bytes");
    QFile::setPermissions(home.file("ro"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    TLabel label;
    label.FileName = path;
    label.NeverSaved = false;
    EXPECT_EQ(SaveLabel(label), SaveResult::Failed);
    EXPECT_TRUE(label.IsModified());
    QFile::setPermissions(home.file("ro"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(ReadBytes(path), QByteArray("old bytes"));
}

TEST_F(Documents, CloseQuery)
{
    const QString path = SaveNew("zamknij.tgl");
    std::unique_ptr<TLabel> label = OpenLabelFile(path);
    ASSERT_TRUE(label);
    int asked = 0;
    auto noName = [&] {
        ++asked;
        return QString();
    };
    EXPECT_TRUE(LabelCloseQuery(*label, noName));  // unchanged: no question
    EXPECT_TRUE(prompts->prompts.empty());

    label->Add(std::make_unique<TestObject>(label.get()))->SetModified(true);
    prompts->answers = {Answer::Cancel};
    EXPECT_FALSE(LabelCloseQuery(*label, noName));
    ASSERT_EQ(prompts->prompts.size(), 1u);
    EXPECT_EQ(prompts->prompts[0].kind, "yesNoCancel");
    EXPECT_EQ(prompts->prompts[0].caption, GetLangText("strLabels"));
    EXPECT_EQ(prompts->prompts[0].text, QString::fromUtf8("Zachować etykietę 'zamknij.tgl'?"));

    prompts->answers = {Answer::Yes};
    EXPECT_TRUE(LabelCloseQuery(*label, noName));
    EXPECT_EQ(OpenLabelFile(path)->Objects().size(), 1u);
    EXPECT_FALSE(label->IsModified());

    // never saved: Yes asks for a name; cancelling that keeps the window
    TLabel fresh;
    fresh.FileName = ProgramFile("Etykieta1.tgl");
    fresh.Modified = true;
    prompts->answers = {Answer::Yes};
    EXPECT_FALSE(LabelCloseQuery(fresh, noName));
    EXPECT_EQ(asked, 1);
    prompts->answers = {Answer::Yes};
    EXPECT_TRUE(LabelCloseQuery(fresh, [&] { return home.file("nowa.lbl"); }));
    EXPECT_TRUE(QFile::exists(home.file("nowa.tgl")));
    EXPECT_EQ(fresh.FileName, home.file("nowa.tgl"));

    fresh.Modified = true;
    prompts->answers = {Answer::No};
    EXPECT_TRUE(LabelCloseQuery(fresh, noName));
    EXPECT_FALSE(fresh.IsModified());
}

TEST_F(Documents, DatabaseOfALoadedLabel)
{
    TLabel stored;
    stored.FullDatabaseName = "C:\\dane\\towary.dat";
    const QString path = home.file("z_baza.tgl");
    WriteBytes(path, WriteLabelRecord(stored));

    // not there: reported, and the label opens without data
    std::unique_ptr<TLabel> missing = OpenLabelFile(path);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->Data(), nullptr);
    ASSERT_EQ(prompts->prompts.size(), 1u);
    EXPECT_EQ(prompts->prompts[0].caption, "Uwaga");
    EXPECT_EQ(prompts->prompts[0].text, "Nie można otworzyć pliku " + home.file("towary.dat"));

    // WhereDatabase 3: the label's own folder, whatever folder was stored
    QDir(home.path()).mkdir("etykiety");
    const QString inFolder = home.file("etykiety/z_baza.tgl");
    QFile::copy(path, inFolder);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(home.file("etykiety/towary.dat").toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE towary (NAZWA TEXT); INSERT INTO towary VALUES ('mleko');", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    TIniFile::Program().WriteInteger("Settings", "WhereDatabase", 3);
    std::unique_ptr<TLabel> bound = OpenLabelFile(inFolder);
    ASSERT_TRUE(bound);
    ASSERT_NE(bound->Data(), nullptr);
    bound->Data()->first();
    EXPECT_EQ(bound->Data()->text("NAZWA"), "mleko");
    EXPECT_EQ(prompts->prompts.size(), 1u);

    // an installed opener replaces the binding: it gets the data file found
    // by the same folder rule, and may open nothing at all
    QString asked;
    LabelDatasetOpener previous = SetLabelDatasetOpener([&](const TLabel&, const QString& source) {
        asked = source;
        return std::unique_ptr<Dataset>();
    });
    std::unique_ptr<TLabel> unbound = OpenLabelFile(inFolder);
    SetLabelDatasetOpener(previous);
    ASSERT_TRUE(unbound);
    EXPECT_EQ(asked, home.file("etykiety/towary.dat"));
    EXPECT_EQ(unbound->Data(), nullptr);
    EXPECT_EQ(prompts->prompts.size(), 1u);
}
