// The whole program under a virtual X server, driven by real input events.
// One run opens a label given on the command line, shows it (a screenshot is
// kept in the build folder as e2e_designer.png), and the operator's keys
// select every object, delete them, save and leave. Another starts on a new
// label, draws a box and a text with the tools, moves the text with the
// arrow keys, saves under a new name (e2e_new_label.png) and prints two
// labels to a file port through the print dialog. Skipped where
// Xvfb, xdotool or ImageMagick's import is not installed.
#include "core/rounding.h"
#include "editor/label_surface.h"
#include "editor/main_form.h"
#include "editor/mdi_child.h"
#include "model/label.h"
#include "model/label_document.h"
#include "printer/object_commands.h"
#include "printing/job_paths.h"
#include "virtual_display.h"

#include <QAction>
#include <QApplication>
#include <QToolBar>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

TEST(DesignerEndToEnd, OpenShowDeleteEverythingSaveAndLeave)
{
    if (!E2eToolsInstalled())
        GTEST_SKIP() << "Xvfb, xdotool and ImageMagick are needed";
    E2eDisplay display;
    ASSERT_TRUE(display.Start());

    QTemporaryDir home, runtime;
    const QString label = home.filePath(QStringLiteral("box.tgl"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAGORA_SOURCE_DIR "/resources/examples/dpl.tgl"), label));
    QFile::setPermissions(label, QFile::ReadOwner | QFile::WriteOwner);
    size_t before = 0;
    {
        std::unique_ptr<TLabel> original = OpenLabelFile(label);
        ASSERT_TRUE(original);
        before = original->Objects().size();
    }
    ASSERT_GT(before, 0u);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("DISPLAY"), display.Name());
    env.insert(QStringLiteral("TAGORA_HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    QProcess tagora;
    tagora.setProcessEnvironment(env);
    tagora.start(QStringLiteral(TAGORA_BINARY_DIR "/tagora"), {label});
    ASSERT_TRUE(tagora.waitForStarted());

    const QByteArray window = RunE2eHelper(E2eTool("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"),
                                                    QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                                    QStringLiteral("Tagora")},
                                  env)
                                  .split('\n')
                                  .value(0)
                                  .trimmed();
    ASSERT_FALSE(window.isEmpty()) << tagora.readAllStandardError().toStdString();
    QThread::msleep(1500);  // the label window opens and paints

    const QString shot = QStringLiteral(TAGORA_BINARY_DIR "/e2e_designer.png");
    QFile::remove(shot);
    RunE2eHelper(E2eTool("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot}, env);
    QImage image(shot);
    ASSERT_FALSE(image.isNull());
    // The sheet is on screen: a large white area and dark pixels on it.
    int white = 0, dark = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            if (p == qRgb(255, 255, 255))
                ++white;
            else if (qGray(p) < 40)
                ++dark;
        }
    EXPECT_GT(white, 10000);
    EXPECT_GT(dark, 50);

    RunE2eHelper(E2eTool("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::fromLatin1(window)}, env);
    for (const char* key : {"ctrl+a", "Delete", "ctrl+s", "alt+F4"}) {
        RunE2eHelper(E2eTool("xdotool"), {QStringLiteral("key"), QLatin1String(key)}, env);
        QThread::msleep(500);
    }
    ASSERT_TRUE(tagora.waitForFinished(15000)) << "the designer did not close";
    EXPECT_EQ(tagora.exitCode(), 0) << tagora.readAllStandardError().toStdString();

    std::unique_ptr<TLabel> saved = OpenLabelFile(label);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->Objects().empty());
}

// The program's main window as the operator drives it: keys and clicks at
// places given relative to its top-left corner.
class Operator {
public:
    Operator(QProcessEnvironment env, QByteArray window) : m_env(std::move(env)), m_window(std::move(window)) {}
    void Keys(const QStringList& keys, int pauseMs = 700)
    {
        for (const QString& key : keys) {
            Xdotool({QStringLiteral("key"), key});
            QThread::msleep(pauseMs);
        }
    }
    void Type(const QString& text)
    {
        Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
        QThread::msleep(300);
    }
    void MoveTo(QPoint p)
    {
        Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::fromLatin1(m_window),
                 QString::number(p.x()), QString::number(p.y())});
        QThread::msleep(150);
    }
    void Click(QPoint p)
    {
        MoveTo(p);
        Xdotool({QStringLiteral("click"), QStringLiteral("1")});
        QThread::msleep(700);
    }
    void Drag(QPoint from, QPoint to)
    {
        MoveTo(from);
        Xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        MoveTo((from + to) / 2);
        MoveTo(to);
        Xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        QThread::msleep(700);
    }
    QSize WindowSize()
    {
        const QByteArray out = Xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"),
                                        QString::fromLatin1(m_window)});
        QSize size;
        for (const QByteArray& line : out.split('\n')) {
            if (line.startsWith("WIDTH="))
                size.setWidth(line.mid(6).toInt());
            if (line.startsWith("HEIGHT="))
                size.setHeight(line.mid(7).toInt());
        }
        return size;
    }
    void Focus() { Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::fromLatin1(m_window)}); }

private:
    QByteArray Xdotool(const QStringList& args) { return RunE2eHelper(E2eTool("xdotool"), args, m_env); }

    QProcessEnvironment m_env;
    QByteArray m_window;
};

TEST(DesignerEndToEnd, NewLabelDrawMoveAndSave)
{
    if (!E2eToolsInstalled())
        GTEST_SKIP() << "Xvfb, xdotool and ImageMagick are needed";
    E2eDisplay display;
    ASSERT_TRUE(display.Start());

    QTemporaryDir home, runtime;
    // New labels print to the port of the settings: a file here.
    const QString job = home.filePath(QStringLiteral("job.prn"));
    {
        QFile settings(home.filePath(QStringLiteral("norvex.ini")));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[Settings]\r\nPortName=" + job.toLocal8Bit() + "\r\n");
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("DISPLAY"), display.Name());
    env.insert(QStringLiteral("TAGORA_HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    QProcess tagora;
    tagora.setProcessEnvironment(env);
    tagora.start(QStringLiteral(TAGORA_BINARY_DIR "/tagora"), {});
    ASSERT_TRUE(tagora.waitForStarted());
    const QByteArray window = RunE2eHelper(E2eTool("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"),
                                                          QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                                          QStringLiteral("Tagora")},
                                        env)
                                  .split('\n')
                                  .value(0)
                                  .trimmed();
    ASSERT_FALSE(window.isEmpty()) << tagora.readAllStandardError().toStdString();
    QThread::msleep(1000);
    Operator op(env, window);
    op.Focus();
    // A new label, its options as proposed.
    op.Keys({QStringLiteral("ctrl+n"), QStringLiteral("Return")}, 1000);

    // The same window laid out here, at the program's size, tells where its
    // tool buttons and its sheet are.
    TMainForm layout;
    layout.resize(op.WindowSize());
    layout.show();
    TMDIChild* child = layout.NewLabel();
    QApplication::processEvents();
    auto button = [&layout](const char* name) {
        QAction* action = layout.Action(QLatin1String(name));
        for (QToolBar* bar : layout.findChildren<QToolBar*>())
            if (QWidget* w = bar->widgetForAction(action))
                return w->mapTo(&layout, w->rect().center());
        return QPoint();
    };
    auto sheet = [&](QPoint p) { return child->Surface().mapTo(&layout, p); };
    const QPoint rectButton = button("RectBtn"), textButton = button("TextBtn");
    ASSERT_FALSE(rectButton.isNull());
    ASSERT_FALSE(textButton.isNull());

    // A click with the box tool: a 10 × 6 mm box at (5 mm, 5 mm); Return
    // takes its dialog as it is.
    op.Click(rectButton);
    op.Click(sheet(QPoint(40, 40)));
    op.Keys({QStringLiteral("Return")});
    // A text drawn from (25 mm, 15 mm); its dialog gets a value.
    op.Click(textButton);
    op.Drag(sheet(QPoint(200, 120)), sheet(QPoint(360, 200)));
    op.Type(QStringLiteral("E2E"));
    op.Keys({QStringLiteral("Return")});
    // The new text is selected: Shift+Right twice moves it 14 pixels.
    // (Without a window manager nobody gives the main window the keyboard
    // back when a dialog closes.)
    op.Focus();
    op.Keys({QStringLiteral("shift+Right"), QStringLiteral("shift+Right")});

    const QString shot = QStringLiteral(TAGORA_BINARY_DIR "/e2e_new_label.png");
    QFile::remove(shot);
    RunE2eHelper(E2eTool("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot}, env);
    EXPECT_FALSE(QImage(shot).isNull());

    // A new label asks for its name.
    const QString saved = home.filePath(QStringLiteral("nowa.tgl"));
    op.Focus();
    op.Keys({QStringLiteral("ctrl+s")}, 1500);
    op.Keys({QStringLiteral("ctrl+a")}, 300);
    op.Type(saved);
    op.Keys({QStringLiteral("Return")}, 1000);
    // Printed: the dialog opens on the number of labels, selected; two
    // labels, and Return confirms.
    op.Focus();
    op.Keys({QStringLiteral("ctrl+p")}, 1500);
    op.Type(QStringLiteral("2"));
    op.Keys({QStringLiteral("Return")}, 2000);
    op.Focus();
    op.Keys({QStringLiteral("alt+F4")}, 1000);
    ASSERT_TRUE(tagora.waitForFinished(15000)) << "the designer did not close";
    EXPECT_EQ(tagora.exitCode(), 0) << tagora.readAllStandardError().toStdString();

    std::unique_ptr<TLabel> label = OpenLabelFile(saved);
    ASSERT_TRUE(label);
    ASSERT_EQ(label->Objects().size(), 2u);
    const TThermalObject& box = *label->Objects()[0];
    const TThermalObject& text = *label->Objects()[1];
    EXPECT_EQ(box.Type, otRectangle);
    EXPECT_EQ(box.LeftMM, 50);
    EXPECT_EQ(box.TopMM, 50);
    EXPECT_EQ(box.WidthMM, 100);
    EXPECT_EQ(box.HeightMM, 60);
    EXPECT_EQ(text.Type, otNumerator);
    EXPECT_EQ(text.GetText(), QStringLiteral("E2E"));
    EXPECT_EQ(text.LeftMM, PixelsToTenthMm(TenthMmToPixels(250, 1.0) + 14, 1.0));
    EXPECT_EQ(text.TopMM, 150);

    QFile printed(job);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly)) << "nothing was printed";
    const QByteArray bytes = printed.readAll();
    // The job carries each drawn object's commands as the engine composes
    // them for the saved label, and the number of labels typed.
    const PrinterFamily family = JobFamily(*label);
    ASSERT_EQ(family, PrinterFamily::Dpl) << "a new label in a fresh home gets a DPL model";
    ObjectCall call;
    call.labelWidth = label->WidthMM;
    call.labelHeight = label->HeightMM;
    call.direction = label->PrintDirection;
    for (const auto& object : label->Objects()) {
        call.text = object->GetText();
        const QByteArray commands = ObjectCommands(family, *object, call);
        ASSERT_FALSE(commands.isEmpty()) << object->Type;
        EXPECT_TRUE(bytes.contains(commands)) << commands.constData() << "\nnot in\n" << bytes.constData();
    }
    EXPECT_TRUE(bytes.endsWith("Q0002\r\nE\r\n")) << bytes.constData();
}

}  // namespace
