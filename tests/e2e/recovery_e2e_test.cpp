// A designer killed with unsaved work: the next start offers the recovery
// copy, Yes brings the label back, and saving it writes the original.
#include "model/label.h"
#include "model/label_document.h"
#include "virtual_display.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QStringList CopiesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, {QStringLiteral("*.copy")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

// The first visible window whose title holds `name`, waiting for it.
QByteArray FindWindow(const QString& name, const QProcessEnvironment& env)
{
    return RunE2eHelper(E2eTool("xdotool"),
                        {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                         QStringLiteral("--name"), name},
                        env, 15000)
        .split('\n')
        .value(0)
        .trimmed();
}

void Keys(const QByteArray& window, const QStringList& keys, const QProcessEnvironment& env)
{
    RunE2eHelper(E2eTool("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::fromLatin1(window)},
                 env);
    for (const QString& key : keys) {
        RunE2eHelper(E2eTool("xdotool"), {QStringLiteral("key"), key}, env);
        QThread::msleep(600);
    }
}

TEST(RecoveryEndToEnd, KilledDesignerOffersItsCopyAndYesRestoresTheLabel)
{
    if (!E2eToolsInstalled())
        GTEST_SKIP() << "Xvfb, xdotool and ImageMagick are needed";
    E2eDisplay display;
    ASSERT_TRUE(display.Start());

    QTemporaryDir home, runtime;
    const QString label = home.filePath(QStringLiteral("box.tgl"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAGORA_SOURCE_DIR "/resources/examples/dpl.tgl"), label));
    QFile::setPermissions(label, QFile::ReadOwner | QFile::WriteOwner);
    {
        std::unique_ptr<TLabel> original = OpenLabelFile(label);
        ASSERT_TRUE(original);
        ASSERT_GT(original->Objects().size(), 0u);
    }
    // A copy every second, so that the test need not wait a minute.
    {
        QFile ini(home.filePath(QStringLiteral("norvex.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Settings]\nRecoveryInterval=1\n");
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("DISPLAY"), display.Name());
    env.insert(QStringLiteral("TAGORA_HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    const QString recovery = home.filePath(QStringLiteral("recovery"));

    // Every object deleted, then the designer is killed before any save.
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(TAGORA_BINARY_DIR "/tagora"), {label});
    ASSERT_TRUE(first.waitForStarted());
    const QByteArray window = FindWindow(QStringLiteral("Tagora"), env);
    ASSERT_FALSE(window.isEmpty()) << first.readAllStandardError().toStdString();
    QThread::msleep(1500);
    Keys(window, {QStringLiteral("ctrl+a"), QStringLiteral("Delete")}, env);
    QElapsedTimer waited;
    waited.start();
    while (CopiesUnder(recovery).isEmpty() && waited.elapsed() < 10000)
        QThread::msleep(200);
    ASSERT_EQ(CopiesUnder(recovery).size(), 1);
    first.kill();
    ASSERT_TRUE(first.waitForFinished(5000));
    ASSERT_EQ(CopiesUnder(recovery).size(), 1);

    // The next start asks; Yes (the default button) brings the label back.
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(TAGORA_BINARY_DIR "/tagora"), {});
    ASSERT_TRUE(second.waitForStarted());
    const QByteArray question = FindWindow(QStringLiteral("Uwaga"), env);
    ASSERT_FALSE(question.isEmpty()) << "no recovery question " << second.readAllStandardError().toStdString();
    const QString shot = QStringLiteral(TAGORA_BINARY_DIR "/e2e_recovery_question.png");
    QFile::remove(shot);
    RunE2eHelper(E2eTool("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot}, env);
    EXPECT_FALSE(QImage(shot).isNull());
    Keys(question, {QStringLiteral("Return")}, env);

    // The restored window is named like the original: Save writes it.
    const QByteArray main = FindWindow(QStringLiteral("Tagora"), env);
    ASSERT_FALSE(main.isEmpty());
    QThread::msleep(1000);
    Keys(main, {QStringLiteral("ctrl+s"), QStringLiteral("alt+F4")}, env);
    ASSERT_TRUE(second.waitForFinished(15000)) << "the designer did not close";
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();

    std::unique_ptr<TLabel> saved = OpenLabelFile(label);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->Objects().empty());
    // Saved and closed cleanly: nothing is left to offer.
    EXPECT_TRUE(CopiesUnder(recovery).isEmpty());
}

}  // namespace
