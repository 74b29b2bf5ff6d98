/*
 * Starts the built program as its own child process with TAGORA_HOME set to the given folder and
 * no display variables, then waits for it and collects its exit code and both output streams. A
 * run that fails to start within 10 s, or overruns its time-out and is killed, comes back with
 * finished false.
 */
#include "tagora_process.h"

#include <QProcess>
#include <QProcessEnvironment>

QString TagoraBinary()
{
    // TAGORA_BINARY_DIR is joined to "/tagora" at compile time by literal concatenation.
    return QStringLiteral(TAGORA_BINARY_DIR "/tagora");
}

TagoraRun RunTagora(const QStringList& arguments, const QString& home, int timeoutMs)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAGORA_HOME"), home);
    // The program must find its own way without a display.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    process.setProcessEnvironment(env);
    process.start(TagoraBinary(), arguments);
    TagoraRun run;
    // If the program never started, the run is returned unchanged: finished false, exitCode -1,
    // empty output.
    if (!process.waitForStarted(10000))
        return run;
    run.finished = process.waitForFinished(timeoutMs);
    if (!run.finished) {
        process.kill();
        // The 5 s wait after the kill lets the exit status and the remaining output be read.
        process.waitForFinished(5000);
    }
    // A crash or a kill is reported as -1, so it cannot be mistaken for a code from a normal exit.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

QStringList ErrLines(const TagoraRun& run)
{
    QStringList lines = QString::fromLocal8Bit(run.err).split(QLatin1Char('\n'));
    lines.removeAll(QString());
    return lines;
}
