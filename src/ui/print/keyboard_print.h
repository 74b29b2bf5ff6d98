#pragma once
// Printing for the keyboard terminal: the label's job goes into a file,
// and the terminal's own program takes the file from there. The program
// runs on its own; a notice stays up until it has ended, while the
// windows go on repainting.
#include <QString>

class QWidget;
class TLabel;
struct PrintState;

// Asks for the file, writes the job of state.PrintQuantity labels into it
// and runs the program on it.
void LabelPrintToKeyboard(QWidget* parent, TLabel& label, PrintState& state);

// The label's DPL job into `path` instead of the label's port; false (with
// the reason told) when the file could not be written.
bool WriteKeyboardJob(QWidget* parent, TLabel& label, PrintState& state, const QString& path);

// Starts the program of [Settings] KeyboardAppPath with `file` as its one
// argument (no shell: blanks and quotes in the name stay as they are) and
// waits for its end under the notice. False, after saying so, when the
// program could not be started.
bool RunKeyboardProgram(QWidget* parent, const QString& file);
