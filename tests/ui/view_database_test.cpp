// The database window over real tables: search, column widths, the
// position kept across the refresh, filling the label, choosing rows, a
// table of a million rows browsed without reading it whole, and printing
// from the start database.
#include "core/ini_file.h"
#include "data/dataset_factory.h"
#include "data/cursor_dataset.h"
#include "data_sources/data_files.h"
#include "editor/designer_print.h"
#include "model/database_binding.h"
#include "model/label.h"
#include "model/numerator.h"
#include "printing/print_interaction.h"
#include "printing/print_engine.h"
#include "printing/print_state.h"
#include "printing/start_database_print.h"
#include "settings/lang_resource.h"
#include "support/test_env.h"
#include "ui/data/dataset_table_model.h"
#include "ui/data/view_database_form.h"
#include "ui/modal_helper.h"
#include "ui/print/print_dlg.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

template <class W>
W* ChildOf(QWidget* parent, const char* name)
{
    W* w = parent->findChild<W*>(QLatin1String(name));
    EXPECT_TRUE(w) << name;
    return w;
}

int CurrentRow(const TViewDatabaseForm& form)
{
    return form.Grid()->currentIndex().row();
}

class ViewDatabaseTest : public HomeTest {
protected:
    void SetUp() override
    {
        table = home.file(QStringLiteral("towary.dat"));
        MakeSqliteTable(table, QStringLiteral("towary"), {"NAZWA TEXT", "KOD TEXT"},
                        {{QStringLiteral("xylofon"), QStringLiteral("1")},
                         {QStringLiteral("Abażur"), QStringLiteral("2")},
                         {QStringLiteral("abc"), QStringLiteral("3")},
                         {QStringLiteral("AB"), QString()},
                         {QStringLiteral("lampa"), QStringLiteral("5")},
                         {QStringLiteral("stół"), QStringLiteral("6")}});
        ASSERT_TRUE(OpenDatabaseFile(label, table));
        auto* text = static_cast<TNumerator*>(label.Add(std::make_unique<TNumerator>(&label)));
        text->ObjectName = QStringLiteral("Nazwa");
        text->Field = QStringLiteral("NAZWA");
        text->SetText(QStringLiteral("przed"));
        object = text;
    }

    // Runs the view with `steps` inside the window; true when it closed
    // with OK.
    bool View(const std::function<void()>& steps)
    {
        OnNextModal([&](QDialog*) { steps(); });
        return form.View(label);
    }
    void Search(const QString& column, const QString& value)
    {
        ChildOf<QComboBox>(&form, "FieldListBox")->setCurrentText(column);
        ChildOf<QLineEdit>(&form, "ValueEdit")->setText(value);
        QTest::mouseClick(ChildOf<QPushButton>(&form, "SearchBtn"), Qt::LeftButton);
    }

    ScopedRecordingPrompter prompts;
    QString table;
    TLabel label;
    TThermalObject* object = nullptr;
    TViewDatabaseForm form;
};

TEST_F(ViewDatabaseTest, SearchFindsTheFirstValueBeginningWithTheTextInAnyCase)
{
    std::vector<int> rows;
    View([&] {
        EXPECT_EQ(ChildOf<QComboBox>(&form, "FieldListBox")->count(), 2);
        Search(QStringLiteral("NAZWA"), QStringLiteral("ab"));
        rows.push_back(CurrentRow(form));
        Search(QStringLiteral("NAZWA"), QStringLiteral("ab"));  // again: the same record
        rows.push_back(CurrentRow(form));
        Search(QStringLiteral("NAZWA"), QStringLiteral("ABC"));
        rows.push_back(CurrentRow(form));
        Search(QStringLiteral("NAZWA"), QStringLiteral("nic"));  // no match: the position stays
        rows.push_back(CurrentRow(form));
        ChildOf<QComboBox>(&form, "FieldListBox")->setCurrentIndex(-1);  // no column: nothing
        ChildOf<QLineEdit>(&form, "ValueEdit")->setText(QStringLiteral("x"));
        QTest::mouseClick(ChildOf<QPushButton>(&form, "SearchBtn"), Qt::LeftButton);
        rows.push_back(CurrentRow(form));
        form.reject();
    });
    EXPECT_EQ(rows, (std::vector<int>{1, 1, 2, 2, 2}));
    EXPECT_EQ(object->GetText(), QStringLiteral("przed")) << "cancel fills nothing";
}

TEST_F(ViewDatabaseTest, ColumnWidthsComeFromTheFirstEightRecords)
{
    // A ninth record wider than all others does not widen its column.
    ExecSqlite(table, {"INSERT INTO towary VALUES('l','7')", "INSERT INTO towary VALUES('m','8')",
                       "INSERT INTO towary VALUES('bardzo długa nazwa, szersza niż wszystkie inne razem','99999999')"});
    std::vector<int> widths;
    int expected0 = 0, expected1 = 0;
    View([&] {
        const QFontMetrics metrics = form.Grid()->fontMetrics();
        for (const char* v : {"xylofon", "Abażur", "abc", "AB", "lampa", "stół", "l", "m"})
            expected0 = std::max(expected0, metrics.horizontalAdvance(QString::fromUtf8(v)));
        for (const char* v : {"1", "2", "3", "5", "6", "7", "8"})
            expected1 = std::max(expected1, metrics.horizontalAdvance(QString::fromUtf8(v)));
        widths = {form.Grid()->columnWidth(0), form.Grid()->columnWidth(1)};
        form.reject();
    });
    EXPECT_EQ(widths, (std::vector<int>{expected0 + 10, expected1 + 10}));
}

TEST_F(ViewDatabaseTest, FewerThanEightRecordsMeasureTheLastOneAgain)
{
    const QString small = home.file(QStringLiteral("trzy.dat"));
    MakeSqliteTable(small, QStringLiteral("trzy"), {"A TEXT", "B TEXT"},
                    {{QStringLiteral("a1"), QString()}, {QStringLiteral("a2"), QString()}, {QStringLiteral("a3"), QString()}});
    auto data = OpenDataset(small);
    data->first();
    data->next();  // the current record is the second
    QStringList measured;
    const std::vector<int> widths = FirstRecordsColumnWidths(*data, [&](const QString& text) {
        measured << text;
        return int(text.size()) * 7;
    });
    EXPECT_EQ(measured, (QStringList{"a1", "a2", "a3", "a3", "a3", "a3", "a3", "a3"})) << "empty values are not measured";
    EXPECT_EQ(widths, (std::vector<int>{24, 10}));
    EXPECT_EQ(data->recNo(), 2);
}

TEST_F(ViewDatabaseTest, TheRefreshKeepsTheRecordAndOkFillsTheLabel)
{
    label.Data()->first();
    label.Data()->moveBy(4);  // record 5
    // Another program adds a row while the label is open: the window shows it.
    ExecSqlite(table, {"INSERT INTO towary VALUES('nowy','7')"});
    int shown = -1, rows = 0;
    const bool ok = View([&] {
        shown = CurrentRow(form);
        rows = form.Grid()->model()->rowCount();
        QTest::mouseClick(ChildOf<QToolButton>(&form, "NextBtn"), Qt::LeftButton);
        EXPECT_EQ(ChildOf<QPushButton>(&form, "OKBtn")->text(), QStringLiteral("Wypełnij"));
        EXPECT_FALSE(ChildOf<QPushButton>(&form, "OpenDatabaseBtn")->isVisible());
        QTest::mouseClick(ChildOf<QPushButton>(&form, "OKBtn"), Qt::LeftButton);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(shown, 4);
    EXPECT_EQ(rows, 7);
    EXPECT_EQ(label.Data()->recNo(), 6);
    EXPECT_EQ(object->GetText(), QStringLiteral("stół"));
    EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral(" - towary.dat"))) << form.windowTitle().toStdString();
}

TEST_F(ViewDatabaseTest, NavigatorAndChosenRecords)
{
    std::vector<int> rows;
    const bool ok = [&] {
        OnNextModal([&](QDialog*) {
            for (const char* button : {"LastBtn", "PriorBtn", "FirstBtn", "NextBtn"}) {
                QTest::mouseClick(ChildOf<QToolButton>(&form, button), Qt::LeftButton);
                rows.push_back(CurrentRow(form));
            }
            // Two rows picked with the control key, as the operator does.
            QTableView* grid = form.Grid();
            const auto click = [grid](int row, Qt::KeyboardModifiers keys) {
                const QRect cell = grid->visualRect(grid->model()->index(row, 0));
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, keys, cell.center());
            };
            click(4, Qt::NoModifier);
            click(2, Qt::ControlModifier);
            QTest::mouseClick(ChildOf<QPushButton>(&form, "OKBtn"), Qt::LeftButton);
        });
        return form.ChooseRecords(label);
    }();
    EXPECT_TRUE(ok);
    EXPECT_EQ(rows, (std::vector<int>{5, 4, 0, 1}));
    std::vector<int64_t> chosen = form.SelectedRecords();
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(chosen, (std::vector<int64_t>{2, 4}));
    EXPECT_EQ(object->GetText(), QStringLiteral("przed")) << "choosing rows fills nothing";
}

// Answers the window of kind W once it is the modal one, however many
// windows come before it.
template <class W>
void WhenShown(std::function<void(W*)> act)
{
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto* window = qobject_cast<W*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        act(window);
    });
    poll->start();
}

// The designer's print command asks through the main window's own database
// window and prints the rows picked there, and only those; Cancel there
// prints nothing.
TEST_F(ViewDatabaseTest, ThePrintCommandPrintsTheRowsChosenInTheWindow)
{
    label.Printer = 5;
    label.Port.Name = home.file(QStringLiteral("job.prn"));
    QWidget mainWindow;
    auto* own = new TViewDatabaseForm(&mainWindow);
    DesignerPrintInteraction interaction(&mainWindow, nullptr);
    PrintState state;

    QString caption;
    WhenShown<TViewDatabaseForm>([&](TViewDatabaseForm* window) {
        caption = window->windowTitle();
        EXPECT_EQ(window, own) << "the main window's database window is reused";
        EXPECT_FALSE(ChildOf<QPushButton>(window, "OpenDatabaseBtn")->isVisible());
        QTableView* grid = window->Grid();
        for (const auto& [row, keys] : {std::pair{4, Qt::KeyboardModifiers(Qt::NoModifier)}, std::pair{0, Qt::KeyboardModifiers(Qt::ControlModifier)}})
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, keys, grid->visualRect(grid->model()->index(row, 0)).center());
        QTest::mouseClick(ChildOf<QPushButton>(window, "OKBtn"), Qt::LeftButton);
    });
    WhenShown<TPrintDlg>([&](TPrintDlg* dialog) {
        QTest::mouseClick(ChildOf<QWidget>(dialog, "PrintChosen"), Qt::LeftButton);
        QTest::mouseClick(ChildOf<QPushButton>(dialog, "OKBtn"), Qt::LeftButton);
    });
    EXPECT_EQ(EtykietaDrukujClick(label, state, interaction), PrintOutcome::Printed);
    EXPECT_EQ(caption, QStringLiteral("%1 - towary.dat").arg(GetLangText(QStringLiteral("strChooseRecordsToPrint"))));
    std::vector<int64_t> chosen = interaction.SelectedRecords(label);
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(chosen, (std::vector<int64_t>{0, 4}));
    QFile job(label.Port.Name);
    ASSERT_TRUE(job.open(QIODevice::ReadOnly));
    const QByteArray bytes = job.readAll();
    job.close();
    EXPECT_TRUE(bytes.contains("xylofon")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("lampa")) << bytes.constData();
    for (const char* other : {"abc", "stó", "przed"})
        EXPECT_FALSE(bytes.contains(other)) << other;

    // Cancelled in the database window: no print dialog, nothing sent.
    ASSERT_TRUE(job.remove());
    WhenShown<TViewDatabaseForm>([&](TViewDatabaseForm* window) {
        QTest::mouseClick(ChildOf<QPushButton>(window, "CancelBtn"), Qt::LeftButton);
    });
    EXPECT_EQ(EtykietaDrukujClick(label, state, interaction), PrintOutcome::Cancelled);
    EXPECT_FALSE(QFile::exists(label.Port.Name));
}

// A table of a million rows that counts the rows its engine reads.
class CountingTable : public CursorDataset {
public:
    explicit CountingTable(int64_t rows) { setTable(QStringLiteral("duza"), {QStringLiteral("NR")}, rows); }
    mutable int64_t rowsRead = 0;

protected:
    void seekRow(int64_t row) override
    {
        m_row = row;
        ++rowsRead;
    }
    QVariant cell(int) const override { return QString::number(m_row + 1); }

private:
    int64_t m_row = 0;
};

TEST_F(ViewDatabaseTest, AMillionRowsBrowseWithoutBeingReadWhole)
{
    auto big = std::make_unique<CountingTable>(1000000);
    CountingTable* counted = big.get();
    label.SetData(std::move(big));
    label.Data()->first();
    int64_t rowsShown = 0;
    QString lastValue;
    View([&] {
        rowsShown = form.Grid()->model()->rowCount();
        QTest::mouseClick(ChildOf<QToolButton>(&form, "LastBtn"), Qt::LeftButton);
        QApplication::processEvents();
        lastValue = form.Grid()->model()->index(CurrentRow(form), 0).data().toString();
        form.reject();
    });
    EXPECT_EQ(rowsShown, 1000000);
    EXPECT_EQ(lastValue, QStringLiteral("1000000"));
    EXPECT_LT(counted->rowsRead, 2000) << "the grid reads the rows it shows, not the table";
}

// The main window's part of the start database: one label open.
class OneLabelWindow : public StartDatabasePrinting {
public:
    using StartDatabasePrinting::StartDatabasePrinting;
    TLabel* label = nullptr;
    std::vector<TLabel*> OpenLabels() override { return {label}; }
    void BringToFront(TLabel*) override {}
    void CloseAllLabels() override {}
    void OpenLabelFile(const QString&) override {}
    TLabel* ActiveLabel() override { return label; }
    QString RecentFile1() override { return QString(); }
};

TEST_F(ViewDatabaseTest, StartDatabaseRowPrintsTheLabelsRecord)
{
    // The jobs: label file and key; the label's own table is the SQLite one.
    WriteFile(home.file(QStringLiteral("zlecenia.txt")), "plik;KOD\r\nc:\\etykiety\\Karton.tgl;3\r\nkarton.tgl;5\r\n");
    TIniFile ini = TIniFile::Program();
    ini.WriteValues({{"DatabaseSettings", "StartDatabase", home.file(QStringLiteral("zlecenia.txt"))},
                     {"DatabaseSettings", "StartTable", "zlecenia.txt"},
                     {"DatabaseSettings", "StartDatabaseLinkColumn", "KOD"},
                     {"DatabaseSettings", "StartDatabaseLabelColumn", "plik"}});
    label.FileName = home.file(QStringLiteral("karton.tgl"));
    label.Printer = 5;
    label.Port.Name = home.file(QStringLiteral("job.prn"));
    PrintState state;
    HeadlessPrintInteraction ui;
    OneLabelWindow window(state, ui);
    window.label = &label;
    prompts->texts = {QStringLiteral("abc"), QStringLiteral("2")};  // asked again until a number

    QStringList captions;
    int rows = 0;
    OnNextModal([&](QDialog*) {
        rows = form.Grid()->model()->rowCount();
        captions << ChildOf<QPushButton>(&form, "OKBtn")->text();
        EXPECT_TRUE(ChildOf<QPushButton>(&form, "OpenDatabaseBtn")->isVisible());
        QTest::mouseClick(ChildOf<QToolButton>(&form, "LastBtn"), Qt::LeftButton);
        QTest::mouseClick(ChildOf<QPushButton>(&form, "OKBtn"), Qt::LeftButton);
        captions << (form.isVisible() ? QStringLiteral("still open") : QStringLiteral("closed"));
        form.reject();
    });
    form.RunStartDatabase(window);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(captions, (QStringList{"Drukuj", "still open"}));
    QFile job(home.file(QStringLiteral("job.prn")));
    ASSERT_TRUE(job.open(QIODevice::ReadOnly));
    const QByteArray bytes = job.readAll();
    EXPECT_TRUE(bytes.contains("lampa")) << "the record of key 5";
    EXPECT_TRUE(bytes.contains("Q0002\r\nE\r\n")) << bytes.constData();
    EXPECT_EQ(form.Start().Table(), nullptr) << "the start table is read afresh next time";
}

TEST_F(ViewDatabaseTest, StartDatabaseWithoutSettingsAsksForTheFile)
{
    // Cancelled file choice: the window is not shown at all.
    int asked = 0;
    form.chooseFile = [&](QWidget*, const QString& folder) {
        ++asked;
        EXPECT_EQ(folder, home.path());
        return QString();
    };
    PrintState state;
    HeadlessPrintInteraction ui;
    OneLabelWindow window(state, ui);
    bool shown = false;
    OnNextModal([&](QDialog*) { shown = true; });
    form.RunStartDatabase(window);
    QApplication::processEvents();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(shown);

    // A kind of file the start database cannot be: an empty grid.
    form.chooseFile = [&](QWidget*, const QString&) { return table; };
    int rows = -1;
    OnNextModal([&](QDialog*) {
        rows = form.Grid()->model()->rowCount();
        form.reject();
    });
    form.RunStartDatabase(window);
    EXPECT_EQ(rows, 0);
}

}  // namespace
