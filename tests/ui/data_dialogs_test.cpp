// The table chooser, the spreadsheet properties, the field chooser and the
// connection-string window, driven as the operator drives them.
#include "data/dataset.h"
#include "data_sources/data_files.h"
#include "editor/qt_prompter.h"
#include "model/database_binding.h"
#include "model/label.h"
#include "settings/lang_resource.h"
#include "support/test_env.h"
#include "ui/data/connection_string_form.h"
#include "ui/data/database_dlg.h"
#include "ui/modal_helper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

template <class W>
W* ChildOf(QWidget* parent, const char* name)
{
    W* w = parent->findChild<W*>(QLatin1String(name));
    EXPECT_TRUE(w) << name;
    return w;
}

void Click(QWidget* dialog, const char* button)
{
    QTest::mouseClick(ChildOf<QPushButton>(dialog, button), Qt::LeftButton);
}

class DataDialogsTest : public HomeTest {
protected:
    void SetUp() override
    {
        LoadLangResource();
        previous = InstallPrompter(std::make_shared<QtPrompter>());
    }
    void TearDown() override { InstallPrompter(previous); }

    std::shared_ptr<Prompter> previous;
};

TEST_F(DataDialogsTest, TheTableChooserPicksAWorksheet)
{
    const QString book = home.file(QStringLiteral("cennik.xls"));
    MakeXls(book, QStringLiteral("s = wb.add_sheet('Arkusz1'); s.write(0, 0, 'KOD'); s.write(1, 0, 'A-1')\n"
                                 "t = wb.add_sheet('Ceny'); t.write(0, 0, 'CENA'); t.write(1, 0, '9,99')\n"));
    TLabel label;
    QStringList seen;
    // First the header-row question, then the table chooser.
    OnNextModal([&](QDialog* properties) {
        seen << properties->windowTitle();
        EXPECT_TRUE(ChildOf<QCheckBox>(properties, "ColumnNamesChBox")->isChecked());
        OnNextModal([&](QDialog* chooser) {
            seen << chooser->windowTitle();
            auto* list = ChildOf<QListWidget>(chooser, "TablesListBox");
            seen << QString::number(list->count()) << list->currentItem()->text();
            list->setCurrentRow(1);
            Click(chooser, "OKBtn");
        });
        Click(properties, "OKBtn");
    });
    ASSERT_TRUE(OpenDatabaseFile(label, book));
    EXPECT_EQ(seen, (QStringList{"Właściwości bazy danych", "Nazwa tabeli", "2", "Arkusz1$"}));
    EXPECT_EQ(label.AccessTableName, QStringLiteral("Ceny$"));
    EXPECT_TRUE(label.ColumnNamesInFirstRow);
    label.Data()->first();
    EXPECT_EQ(label.Data()->text(QStringLiteral("CENA")), QStringLiteral("9,99"));

    // Cancel in the chooser opens nothing.
    TLabel other;
    OnNextModal([&](QDialog* properties) {
        ChildOf<QCheckBox>(properties, "ColumnNamesChBox")->setChecked(false);
        OnNextModal([&](QDialog* chooser) { Click(chooser, "CancelBtn"); });
        Click(properties, "OKBtn");
    });
    EXPECT_FALSE(OpenDatabaseFile(other, book));
    EXPECT_EQ(other.Data(), nullptr);
    EXPECT_FALSE(other.ColumnNamesInFirstRow);
}

TEST_F(DataDialogsTest, TheFieldChooserListsColumnLettersOrSortedNames)
{
    // 28 columns without a header row: A … Z, AA, AB in column order.
    const QString book = home.file(QStringLiteral("szeroki.xls"));
    MakeXls(book, QStringLiteral("s = wb.add_sheet('Arkusz1')\nfor c in range(28): s.write(0, c, 'v%d' % c)\n"));
    TLabel label;
    OnNextModal([&](QDialog* properties) {
        ChildOf<QCheckBox>(properties, "ColumnNamesChBox")->setChecked(false);
        OnNextModal([&](QDialog* chooser) { Click(chooser, "OKBtn"); });
        Click(properties, "OKBtn");
    });
    ASSERT_TRUE(OpenDatabaseFile(label, book));
    TDatabaseDlg dialog;
    QStringList items;
    int selected = -2;
    OnNextModal([&](QDialog* d) {
        auto* box = ChildOf<QComboBox>(d, "FieldsCBox");
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        selected = box->currentIndex();
        box->setCurrentIndex(box->findText(QStringLiteral("AB")));
        Click(d, "OKBtn");
    });
    const std::optional<QString> chosen = dialog.Run(label, QStringLiteral("Z"));
    ASSERT_EQ(items.size(), 28);
    EXPECT_EQ(items.first(), QStringLiteral("A"));
    EXPECT_EQ(items.mid(25), (QStringList{"Z", "AA", "AB"}));
    EXPECT_EQ(selected, 25);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, QStringLiteral("AB"));
    EXPECT_EQ(label.MapFieldName(*chosen), QStringLiteral("F28"));

    // A table with named fields: sorted; an unknown current field selects
    // nothing; Cancel gives nothing.
    const QString dat = home.file(QStringLiteral("towary.dat"));
    MakeSqliteTable(dat, QStringLiteral("towary"), {"nazwa TEXT", "Cena TEXT", "KOD TEXT"}, {});
    TLabel named;
    ASSERT_TRUE(OpenDatabaseFile(named, dat));
    QString tableShown;
    OnNextModal([&](QDialog* d) {
        auto* box = ChildOf<QComboBox>(d, "FieldsCBox");
        items.clear();
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        selected = box->currentIndex();
        tableShown = ChildOf<QLineEdit>(d, "TableNameEdit")->text();
        Click(d, "CancelBtn");
    });
    EXPECT_FALSE(dialog.Run(named, QStringLiteral("brak")).has_value());
    EXPECT_EQ(items, (QStringList{"Cena", "KOD", "nazwa"}));
    EXPECT_EQ(selected, -1);
    EXPECT_EQ(tableShown, QStringLiteral("towary"));
}

TEST_F(DataDialogsTest, TheConnectionStringStartsFromAListedDriver)
{
    QTemporaryDir odbc;
    const QString driver = RegisterSqliteOdbcDriver(odbc.path());
    if (driver.isEmpty())
        GTEST_SKIP() << "the SQLite ODBC driver is not installed";
    const QString database = home.file(QStringLiteral("serwer.sqlite"));
    MakeSqliteTable(database, QStringLiteral("zlecenia"), {"NR TEXT"}, {{QStringLiteral("7")}});
    TConnectionStringForm form;
    OnNextModal([&](QDialog* d) {
        auto* drivers = ChildOf<QListWidget>(d, "DriversListBox");
        const QList<QListWidgetItem*> found = drivers->findItems(driver, Qt::MatchStartsWith);
        ASSERT_EQ(found.size(), 1);
        const QRect at = drivers->visualItemRect(found.front());
        QTest::mouseClick(drivers->viewport(), Qt::LeftButton, Qt::NoModifier, at.center());
        auto* edit = ChildOf<QLineEdit>(d, "ConnectionStringEdit");
        EXPECT_EQ(edit->text(), QStringLiteral("DRIVER={TagoraSQLite};"));
        edit->end(false);
        QTest::keyClicks(edit, QStringLiteral("Database=") + database + QLatin1Char(';'));
        Click(d, "OKBtn");
    });
    const std::optional<QString> connection = form.Run();
    ASSERT_TRUE(connection.has_value());

    // The binding takes it as the label's connection; the table chooser
    // offers the server's tables.
    TLabel label;
    OnNextModal([&](QDialog* chooser) { Click(chooser, "OKBtn"); });
    ASSERT_TRUE(OpenDatabaseConnection(label, *connection));
    EXPECT_EQ(label.FullDatabaseName, *connection);
    EXPECT_EQ(label.AccessTableName, QStringLiteral("zlecenia"));
    label.Data()->first();
    EXPECT_EQ(label.Data()->text(QStringLiteral("NR")), QStringLiteral("7"));

    // An empty string is no connection.
    OnNextModal([&](QDialog* d) { Click(d, "OKBtn"); });
    EXPECT_FALSE(form.Run().has_value());
}

}  // namespace
