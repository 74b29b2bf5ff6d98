#pragma once
// Running the built program the way another program or a user would: its
// own process, its own program folder, arguments as the shell splits them.
#include <QByteArray>
#include <QString>
#include <QStringList>

struct TagoraRun {
    bool finished = false;  // ended within the time-out (false: it hung and was killed)
    int exitCode = -1;
    QByteArray out, err;
};

// The program built next to the tests.
QString TagoraBinary();

// Runs the program with TAGORA_HOME = `home`; `timeoutMs` guards against a
// program that waits for an operator.
TagoraRun RunTagora(const QStringList& arguments, const QString& home, int timeoutMs = 60000);

// Lines of stderr, without empty ones.
QStringList ErrLines(const TagoraRun& run);
