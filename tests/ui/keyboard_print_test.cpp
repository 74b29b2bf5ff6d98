// Printing for the keyboard terminal: the job in a file, the program run
// with the file as one argument while the windows keep running, a program
// that cannot start, and the menu items that open the printing windows.
#include "core/ini_file.h"
#include "editor/main_form.h"
#include "editor/mdi_child.h"
#include "model/label.h"
#include "model/numerator.h"
#include "model/print_state.h"
#include "printer/thermal_printer.h"
#include "printing/composers.h"
#include "support/test_env.h"
#include "ui/dialog_test_support.h"
#include "ui/modal_helper.h"
#include "ui/print/keyboard_print.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTimer>

namespace {

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class KeyboardPrintTest : public HomeTest {
protected:
    ScopedRecordingPrompter prompter;
    RecordedBoxes boxes;
    TIniFile ini = TIniFile::Program();

    void UseProgram(const QString& path)
    {
        ini.WriteString(QStringLiteral("Settings"), QStringLiteral("KeyboardAppPath"), path);
    }
    static bool NoticeShown()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == QStringLiteral("Czekaj..."))
                return true;
        return false;
    }
};

TEST_F(KeyboardPrintTest, AProgramThatCannotStartIsReported)
{
    UseProgram(home.file(QStringLiteral("brak-programu")));
    EXPECT_FALSE(RunKeyboardProgram(nullptr, home.file(QStringLiteral("job.prn"))));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("brak-programu"))) << boxes.shown[0].text.toStdString();
    EXPECT_FALSE(NoticeShown());
}

TEST_F(KeyboardPrintTest, TheProgramGetsTheFileAsOneArgumentWhileTheWindowsRun)
{
    const QString script = home.file(QStringLiteral("terminal.sh"));
    const QString args = home.file(QStringLiteral("args.txt"));
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" + args.toUtf8() + "\"\nsleep 0.3\n");
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    }
    UseProgram(script);
    // Nothing in the name is read by a shell.
    const QString job = home.file(QStringLiteral("etykieta; $(touch zly) 'a'.prn"));
    bool noticeWhileRunning = false;
    QTimer::singleShot(100, [&] { noticeWhileRunning = NoticeShown(); });
    EXPECT_TRUE(RunKeyboardProgram(nullptr, job));
    EXPECT_TRUE(noticeWhileRunning);
    EXPECT_FALSE(NoticeShown());
    EXPECT_EQ(QString::fromUtf8(Contents(args)), QStringLiteral("1\n") + job + QLatin1Char('\n'));
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("zly"))));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(KeyboardPrintTest, TheJobInTheFileIsTheLabelsOwnJobAndItsPortStays)
{
    TLabel label;
    label.Printer = 5;
    label.Port.Name = home.file(QStringLiteral("port.prn"));
    auto* text = label.Add(std::make_unique<TNumerator>(&label));
    text->ObjectName = QStringLiteral("Opis");
    text->SetText(QStringLiteral("Mleko"));
    PrintState state;
    state.PrintQuantity = 4;
    const QString job = home.file(QStringLiteral("klawiaturka.prn"));
    ASSERT_TRUE(WriteKeyboardJob(nullptr, label, state, job));
    EXPECT_EQ(label.Port.Name, home.file(QStringLiteral("port.prn")));

    TThermalPrinter& printer = ThermalPrinter(label);
    printer.OpenPort();
    ComposeDplJob(label, state);
    printer.ClosePort();
    EXPECT_FALSE(Contents(job).isEmpty());
    EXPECT_EQ(Contents(job), Contents(label.Port.Name));

    // A file that cannot be made is told, and nothing is run.
    EXPECT_FALSE(WriteKeyboardJob(nullptr, label, state, home.file(QStringLiteral("brak/folderu.prn"))));
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(KeyboardPrintTest, TheMainWindowOffersThePrintingWindows)
{
    TMainForm form;
    QAction* keyboard = form.Action(QStringLiteral("LabelPrintToKeyboardItem"));
    ASSERT_TRUE(keyboard);
    EXPECT_EQ(keyboard->shortcut(), QKeySequence(Qt::Key_F11));
    EXPECT_FALSE(keyboard->isEnabled());  // no label yet
    EXPECT_TRUE(form.Action(QStringLiteral("LabelParamsItem"))->isEnabled());
    form.NewLabel();
    EXPECT_TRUE(keyboard->isEnabled());
    struct Case {
        const char* item;
        const char* title;
    };
    for (const Case& c : {Case{"LabelParamsItem", "Parametry wywołania"},
                          Case{"LabelSaveToLogSetupItem", "Zapisywanie po wydruku"}}) {
        SCOPED_TRACE(c.item);
        QString title;
        OnNextModal([&title](QDialog* d) {
            title = d->windowTitle();
            d->reject();
        });
        form.Action(QLatin1String(c.item))->trigger();
        EXPECT_EQ(title, QString::fromUtf8(c.title));
    }
}

}  // namespace
