#pragma once
// What the program does with a parameter line when it starts: open the
// named label, assign the values and print, or run the label's parameter
// file job by job. Without windows every way out ends the process with a
// status, so a calling program never waits on a program that cannot go on.
#include <QString>

class LabelRunLock;
class TIniFile;
struct ParameterSyntax;
struct PrintState;

// The settings the main window reads when it is created and the print path
// needs: the DPL control characters and fast database printing.
void ApplyStartupSettings(const TIniFile& ini, PrintState& state);

// True when the command line prints without showing a window: its second
// field is "D" (any case), or it is empty and the label has a parameter file.
bool IsHiddenMode(const QString& argumentText, const ParameterSyntax& syntax);

struct StartupResult {
    int exitCode = 0;
    // One line for stderr; empty when there is nothing to add to what the
    // operator was already told.
    QString message;
};

// Runs a parameter command line to its end. Exit codes as in command_line.h:
// 0 when a job printed (or, outside hidden mode, nothing was asked to
// print and there is no designer to stay open in: 2); 1 when a label,
// parameter file, value, port, composer or the label file's counters
// failed; 128 + the signal's number when a signal stopped it.
// Messages go through the current prompter.
StartupResult RunParameterCommandLine(const QString& argumentText, PrintState& state);

// Takes the run lock of the label for an unattended print, waiting while
// another run holds it for at most [Settings] LabelLockTimeout seconds
// (default 60), and saying on stderr that it waits. False, with the
// result to end with, when the wait timed out or was stopped, or the lock
// file is unusable.
bool TakeLabelRunLock(LabelRunLock& lock, const QString& labelPath, const PrintState& state,
                      StartupResult* failure);

// How a print stopped by a signal ends: 128 + the signal's number (130 when
// no signal was seen), with `message` (when not empty) followed by the
// signal's name.
StartupResult StoppedResult(const QString& message);

#include "core/prompter.h"
#include <QStringList>

// The prompter of a run without windows: every message on stderr at once,
// the safe answer to every question (Cancel on a port failure, No to
// "save?"), and a memory of what was said so the final line does not repeat it.
class HiddenModePrompter : public HeadlessPrompter {
public:
    HiddenModePrompter() : HeadlessPrompter(Answer::No) {}
    void message(const QString& caption, const QString& text) override;
    Answer retryCancel(const QString& caption, const QString& text) override;
    // True when a message with this text was already shown.
    bool Said(const QString& text) const { return m_said.contains(text); }

private:
    QStringList m_said;
};

// Stops a print between two labels on SIGINT (Ctrl+C), SIGTERM and SIGHUP
// (what a shutdown or a closed terminal sends); a second one of the same
// kind ends the process at once. A signal the caller ignores (nohup) stays
// ignored. SIGPIPE is ignored for the whole process: a printer connection
// or pipe whose reader has gone fails its write like any other port error.
void StopPrintOnInterrupt(PrintState& state);
bool WasInterrupted();
// The signal that stopped the print, 0 when none came.
int InterruptSignal();
// "SIGINT", "SIGTERM", "SIGHUP"; empty when none came.
QString InterruptName();
