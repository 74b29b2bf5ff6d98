// The scales options window and weighing on the main window, with a scale
// emulated on a socat pty pair.
#include "core/ini_file.h"
#include "data/scale_port.h"
#include "data/scale_reader.h"
#include "editor/main_form.h"
#include "editor/mdi_child.h"
#include "model/label.h"
#include "model/label_document.h"
#include "model/numerator.h"
#include "printing/print_state.h"
#include "support/event_spin.h"
#include "support/pty_pair.h"
#include "support/test_env.h"
#include "ui/data/scales_options_form.h"
#include "ui/data/scales_station.h"
#include "ui/dialog_test_support.h"
#include "ui/modal_helper.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <termios.h>
#include <unistd.h>

namespace {

template <class W>
W* ChildOf(QWidget* parent, const char* name)
{
    W* w = parent->findChild<W*>(QLatin1String(name));
    EXPECT_TRUE(w) << name;
    return w;
}

QRadioButton* PortButton(QWidget* dialog, int port)
{
    for (QRadioButton* radio : ChildOf<QGroupBox>(dialog, "PortRGrp")->findChildren<QRadioButton*>())
        if (radio->text().endsWith(QString::number(port)))
            return radio;
    return nullptr;
}

class ScalesTest : public HomeTest {
protected:
    void SetUp() override
    {
        previousLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        pty = std::make_unique<PtyPair>(dir.path());
        if (!pty->ok())
            GTEST_SKIP() << "socat is not available";
        scale = OpenRawTerminal(pty->a());
        ASSERT_GE(scale, 0);
        // COM2 is the emulated scale; the others name nothing.
        TIniFile::Program().WriteValues({{"Ports", "COM1", dir.filePath(QStringLiteral("brak1"))},
                                         {"Ports", "COM2", pty->b()},
                                         {"Ports", "COM3", dir.filePath(QStringLiteral("brak3"))},
                                         {"Ports", "COM4", dir.filePath(QStringLiteral("brak4"))}});
    }
    void TearDown() override
    {
        if (scale >= 0)
            ::close(scale);
        QLocale::setDefault(previousLocale);
    }

    QLocale previousLocale;
    QTemporaryDir dir;
    std::unique_ptr<PtyPair> pty;
    int scale = -1;
    RecordedBoxes boxes;
    ScopedRecordingPrompter prompts;
};

TEST_F(ScalesTest, OptionsComeFromTheFileForANewLabelAndOkWritesBoth)
{
    TIniFile ini = TIniFile::Program();
    ini.WriteValues({{"Scales", "Port", "2"}, {"Scales", "Thresholds", "1"}, {"Scales", "UpperThreshold", "200"},
                     {"Scales", "LabelsNumber", "2"}});
    TLabel label;  // never saved: it has not taken over the defaults yet
    label.Weighing.ScalesPort = 3;
    TScalesOptionsForm form;
    bool stillOpen = false;
    QString test;
    OnNextModal([&](QDialog* d) {
        EXPECT_TRUE(PortButton(d, 2)->isChecked());
        EXPECT_TRUE(ChildOf<QCheckBox>(d, "ThresholdsChBox")->isChecked());
        EXPECT_EQ(ChildOf<QLineEdit>(d, "UpperThresholdEdit")->text(), QStringLiteral("200"));
        EXPECT_EQ(ChildOf<QLineEdit>(d, "LabelsNumberEdit")->text(), QStringLiteral("2"));
        test = ChildOf<QLabel>(d, "TestLbl")->text();
        ChildOf<QCheckBox>(d, "WeightOnStartChBox")->setChecked(true);
        ChildOf<QLineEdit>(d, "LowerThresholdEdit")->setText(QStringLiteral("100,5"));
        ChildOf<QRadioButton>(d, "FilenameFixedCBox")->setChecked(true);
        ChildOf<QLineEdit>(d, "FilenameEdit")->setText(QStringLiteral("/srv/wagi.txt"));
        ChildOf<QGroupBox>(d, "AfterCheckRGrp")->findChildren<QRadioButton*>().at(1)->setChecked(true);
        // Not a whole number: said, and the window stays.
        ChildOf<QLineEdit>(d, "LabelsNumberEdit")->setText(QStringLiteral("abc"));
        QTest::mouseClick(ChildOf<QPushButton>(d, "OKBtn"), Qt::LeftButton);
        stillOpen = d->isVisible();
        ChildOf<QLineEdit>(d, "LabelsNumberEdit")->setText(QStringLiteral("3"));
        QTest::mouseClick(ChildOf<QPushButton>(d, "OKBtn"), Qt::LeftButton);
    });
    ASSERT_TRUE(form.Run(&label));
    EXPECT_EQ(test, QStringLiteral("0"));
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].icon, QMessageBox::Critical);
    EXPECT_EQ(form.TestReader(), nullptr) << "the test reading ends with the window";

    EXPECT_EQ(ini.ReadString("Scales", "LowerThreshold"), QStringLiteral("100,5"));
    EXPECT_EQ(ini.ReadString("Scales", "On"), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadString("Scales", "FilenameAuto"), QStringLiteral("0"));
    EXPECT_EQ(ini.ReadString("Scales", "FilenameFixed"), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadString("Scales", "AfterCheck"), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadString("Scales", "LabelsNumber"), QStringLiteral("3"));
    const TWeighingSettings& w = label.Weighing;
    EXPECT_TRUE(w.Weighing);
    EXPECT_EQ(w.ScalesPort, 2);
    EXPECT_DOUBLE_EQ(w.LowerThreshold, 100.5);
    EXPECT_DOUBLE_EQ(w.UpperThreshold, 200.0);
    EXPECT_FALSE(w.PrintAfterCheck);
    EXPECT_FALSE(w.FilenameAuto);
    EXPECT_EQ(w.WeightFilename, QStringLiteral("/srv/wagi.txt"));
    EXPECT_EQ(w.LabelsNumber, 3);
    EXPECT_EQ(label.UndoStack().count(), 1) << "one edit of the label";
    EXPECT_TRUE(label.IsModified());

    // Cancel changes nothing.
    const TWeighingSettings before = label.Weighing;
    OnNextModal([&](QDialog* d) {
        ChildOf<QCheckBox>(d, "WeightOnStartChBox")->setChecked(false);
        QTest::mouseClick(ChildOf<QPushButton>(d, "CancelBtn"), Qt::LeftButton);
    });
    EXPECT_FALSE(form.Run(&label));
    EXPECT_EQ(label.Weighing, before);
    EXPECT_EQ(ini.ReadString("Scales", "On"), QStringLiteral("1"));
}

TEST_F(ScalesTest, TestReadingFollowsTheScaleAndABusyPortIsRefused)
{
    TLabel label;
    label.NeverSaved = false;  // its own settings
    label.Weighing.ScalesPort = 2;
    label.Weighing.Weighing = true;
    // COM3 is a line someone else holds.
    QTemporaryDir other;
    PtyPair busy(other.path());
    ASSERT_TRUE(busy.ok());
    ScalePort holder;
    ASSERT_TRUE(holder.Open(busy.b(), 4800));
    TIniFile::Program().WriteString("Ports", "COM3", busy.b());

    TScalesOptionsForm form;
    QStringList shown;
    bool busyRefused = false;
    OnNextModal([&](QDialog* d) {
        auto* test = ChildOf<QLabel>(d, "TestLbl");
        SendBytes(scale, "    12.35 g  ");
        EXPECT_TRUE(SpinUntil([&] { return test->text() != QStringLiteral("0"); }));
        shown << test->text();
        QTest::mouseClick(PortButton(d, 3), Qt::LeftButton);
        busyRefused = PortButton(d, 2)->isChecked() && form.TestReader() && form.TestReader()->PortName() == "COM2";
        SendBytes(scale, "     7.5 g   ");
        EXPECT_TRUE(SpinUntil([&] { return test->text() == QStringLiteral("7.5"); }));
        shown << test->text();
        d->reject();
    });
    EXPECT_FALSE(form.Run(&label));
    EXPECT_EQ(shown, (QStringList{"12.35", "7.5"}));
    EXPECT_TRUE(busyRefused);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Port COM3 jest zajęty!!!"));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Uwaga"));
}

class MainFormScalesTest : public ScalesTest {
protected:
    // A label with WAGA and CENA printing to a file port.
    static void AddWeighingObjects(TLabel& label)
    {
        for (const char* name : {"WAGA", "CENA"}) {
            auto text = std::make_unique<TNumerator>(&label);
            text->ObjectName = QLatin1String(name);
            text->WidthMM = 200;
            text->HeightMM = 50;
            label.InsertObject(int(label.Objects().size()), std::move(text));
        }
    }
    // A new label window weighing on the scale at COM2 and printing to
    // job.prn, its reader started.
    TMDIChild* NewWeighingLabel(TMainForm& form, TScalesStation& station)
    {
        TMDIChild* child = form.NewLabel();
        TLabel& label = child->Label();
        TLabelProperties properties = label.Properties();
        properties.Printer = 5;
        properties.Port.Name = home.file(QStringLiteral("job.prn"));
        properties.Weighing.Weighing = true;
        properties.Weighing.ScalesPort = 2;
        label.SetProperties(properties);
        AddWeighingObjects(label);
        station.StartScalesForLabel(child);
        return child;
    }
    QByteArray Read(const QString& name) { return ReadAll(home.file(name)); }
};

TEST_F(MainFormScalesTest, TwoWeighingsPrintAndF12PrintsTheTotals)
{
    if (!pty || !pty->ok())
        return;
    // The summary label in the program folder, printing to its own port.
    TIniFile::Program().WriteString("Settings", "PortWithLabel", "1");
    {
        TLabel summary;
        summary.Printer = 5;
        summary.Port.Name = home.file(QStringLiteral("summary.prn"));
        AddWeighingObjects(summary);
        ASSERT_TRUE(SaveLabelAs(summary, home.file(QStringLiteral("zbiorcza.tgl"))));
    }
    TMainForm form;
    form.show();
    auto* station = form.findChild<TScalesStation*>();
    ASSERT_TRUE(station);
    TMDIChild* child = NewWeighingLabel(form, *station);
    TLabel& label = child->Label();
    ASSERT_TRUE(station->Reader() && station->Reader()->PortOpened());

    label.Objects()[1]->SetText(QStringLiteral("3"));
    SendBytes(scale, "     1.5 g   ");
    ASSERT_TRUE(SpinUntil([&] { return Read(QStringLiteral("job.prn")).contains("1.5\r\n"); }));
    EXPECT_EQ(label.Objects()[0]->GetText(), QStringLiteral("1.5"));
    label.Objects()[1]->SetText(QStringLiteral("4"));
    SendBytes(scale, "    2.25 g   ");
    ASSERT_TRUE(SpinUntil([&] { return Read(QStringLiteral("job.prn")).contains("2.25\r\n"); }));
    EXPECT_DOUBLE_EQ(station->Totals().weight, 3.75);
    EXPECT_DOUBLE_EQ(station->Totals().price, 7.0);

    auto* f12 = form.findChild<QAction*>(QStringLiteral("PrintSummaryLabelAction"));
    ASSERT_TRUE(f12);
    EXPECT_EQ(f12->shortcut(), QKeySequence(Qt::Key_F12));
    f12->trigger();
    const QByteArray summary = Read(QStringLiteral("summary.prn"));
    EXPECT_TRUE(summary.contains("3,750\r\n")) << summary.constData();
    EXPECT_TRUE(summary.contains("7,00\r\n")) << summary.constData();
    EXPECT_DOUBLE_EQ(station->Totals().weight, 0.0);
    for (const RecordedPrompt& p : prompts->prompts)
        ADD_FAILURE() << p.kind.toStdString() << ": " << p.caption.toStdString() << ": " << p.text.toStdString();
    QApplication::processEvents();
    EXPECT_EQ(form.Children().size(), 1) << "the summary label's window closed again";

    // The reader goes with its label's window (not saved).
    prompts->defaultAnswer = Answer::No;
    child->parentWidget()->close();
    EXPECT_EQ(station->Reader(), nullptr);
}

TEST_F(MainFormScalesTest, TheWeighingButtonAsksTheScaleOnceWhileTheReaderWaits)
{
    if (!pty || !pty->ok())
        return;
    TMainForm form;
    form.show();
    auto* station = form.findChild<TScalesStation*>();
    TMDIChild* child = NewWeighingLabel(form, *station);
    TLabel& label = child->Label();
    ASSERT_TRUE(station->Reader() && station->Reader()->PortOpened());

    QByteArray asked;
    std::thread scaleSide = AnswerOneRequest(scale, asked, "S S     0.85 g\r\n");
    auto* button = form.findChild<QAction*>(QStringLiteral("WeightBtn"));
    ASSERT_TRUE(button);
    button->trigger();
    scaleSide.join();
    EXPECT_EQ(asked, QByteArray("SI\r\n"));
    EXPECT_EQ(label.Objects()[0]->GetText(), QStringLiteral("0.85"));
    EXPECT_TRUE(Read(QStringLiteral("job.prn")).contains("0.85\r\n"));
    EXPECT_DOUBLE_EQ(station->Totals().weight, 0.85);
    // The label's reader listens again.
    ASSERT_TRUE(station->Reader() && station->Reader()->PortOpened());
    SendBytes(scale, "     1.5 g   ");
    EXPECT_TRUE(SpinUntil([&] { return label.Objects()[0]->GetText() == QStringLiteral("1.5"); }));
    for (const RecordedPrompt& p : prompts->prompts)
        ADD_FAILURE() << p.kind.toStdString() << ": " << p.caption.toStdString() << ": " << p.text.toStdString();
    prompts->defaultAnswer = Answer::No;
}

}  // namespace
