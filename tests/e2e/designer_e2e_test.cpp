// The whole program under a virtual X server, driven by real input events:
// it opens a label given on the command line, shows it (a screenshot is kept
// in the build folder as e2e_designer.png), and the operator's keys select
// every object, delete them, save and leave. Skipped where Xvfb, xdotool or
// ImageMagick's import is not installed.
#include "model/label.h"
#include "model/label_document.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

QString Tool(const char* name)
{
    return QStandardPaths::findExecutable(QLatin1String(name));
}

// Runs a helper to its end; its standard output.
QByteArray RunHelper(const QString& program, const QStringList& args, const QProcessEnvironment& env, int timeoutMs = 20000)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(timeoutMs);
    return p.readAllStandardOutput();
}

class VirtualDisplay {
public:
    bool Start()
    {
        for (int n = 90; n < 110; ++n) {
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) ||
                QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            m_name = QStringLiteral(":%1").arg(n);
            m_server.start(Tool("Xvfb"), {m_name, QStringLiteral("-screen"), QStringLiteral("0"),
                                          QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                          QStringLiteral("tcp")});
            for (int i = 0; i < 50; ++i) {
                if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                    return true;
                QThread::msleep(100);
            }
            m_server.kill();
            m_server.waitForFinished();
        }
        return false;
    }
    ~VirtualDisplay()
    {
        m_server.terminate();
        m_server.waitForFinished(5000);
    }
    const QString& Name() const { return m_name; }

private:
    QProcess m_server;
    QString m_name;
};

TEST(DesignerEndToEnd, OpenShowDeleteEverythingSaveAndLeave)
{
    if (Tool("Xvfb").isEmpty() || Tool("xdotool").isEmpty() || Tool("import").isEmpty())
        GTEST_SKIP() << "Xvfb, xdotool and ImageMagick are needed";
    VirtualDisplay display;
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

    const QByteArray window = RunHelper(Tool("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"),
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
    RunHelper(Tool("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot}, env);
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

    RunHelper(Tool("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::fromLatin1(window)}, env);
    for (const char* key : {"ctrl+a", "Delete", "ctrl+s", "alt+F4"}) {
        RunHelper(Tool("xdotool"), {QStringLiteral("key"), QLatin1String(key)}, env);
        QThread::msleep(500);
    }
    ASSERT_TRUE(tagora.waitForFinished(15000)) << "the designer did not close";
    EXPECT_EQ(tagora.exitCode(), 0) << tagora.readAllStandardError().toStdString();

    std::unique_ptr<TLabel> saved = OpenLabelFile(label);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->Objects().empty());
}

}  // namespace
