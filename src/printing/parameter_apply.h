#pragma once
// A parameter line applied to a label: its values go to the objects named
// for them, empty values hide objects for one job, and a line that asks for
// it prints.
#include "printing/parameter_line.h"
#include "printing/parameter_value.h"
#include "printing/text_replacement.h"

#include <array>
#include <set>

class TIniFile;
class TLabel;
class TThermalObject;
struct PrintState;

// What applying a line needs besides the line: the syntax the program read
// at start, the coded-value syntax and the label's text replacement tables.
struct ParameterContext {
    ParameterSyntax syntax;
    UnicodeValueSyntax unicode;
    std::array<TextReplacementTable, 2> replacementTables;
};
ParameterContext ReadParameterContext(const TIniFile& ini);

// Objects a line gave a value or hid. Their state comes from the line, not
// from the label file, so nothing of theirs is written back to it.
using TouchedObjects = std::set<const TThermalObject*>;

// Assigns the values of `line` by object name (first matching value wins):
// pictures load the named file, texts, counters, dates, TrueType texts and
// barcodes take the decoded value, an empty or one-blank value hides the
// object. Every value is decoded before the first object changes, so a bad
// coded value leaves the label as it was. A workbook of a replacement table
// that cannot be opened throws TagoraError after the values are assigned.
void AssignParameterValues(TLabel& label, const ParameterLine& line, const ParameterContext& context,
                           TouchedObjects* touched = nullptr);

// A TrueType text just given a value drives the first replacement table
// that names it (as source or target) when both of its objects exist: the
// target takes the text found beside the source's text in the workbook.
void ApplyTextReplacement(TLabel& label, const TThermalObject& object,
                          const std::array<TextReplacementTable, 2>& tables, TouchedObjects* touched = nullptr);

enum class LineOutcome {
    NoJob,     // too few fields: nothing happened
    Assigned,  // values assigned; the line does not ask to print
    Printed,   // values assigned and the job sent
    Stopped,   // a stop request ended the job between two labels
    NotDelivered,  // the job was sent, but the port reported at its end that it did not get through
};

// The whole line: values, then, when its print field is "D", a job of its
// number of labels through the label's own composer and port, after which
// the objects hidden by this line show again. A number of labels that is
// not a whole number throws TagoraError before anything changes.
LineOutcome ApplyParameterLine(TLabel& label, const ParameterLine& line, const ParameterContext& context,
                               PrintState& state, TouchedObjects* touched = nullptr);

// The largest parameter file that is read (a few bytes a job: millions of
// jobs).
constexpr qint64 kMaxParameterFileBytes = 64 * 1024 * 1024;

// The first line of a label's parameter file, applied by the print command
// before an interactive print (Parameters/BeforePrint): a line without "D"
// only assigns values for the print that follows; a line with "D" prints at
// once (the caller then closes the program). An empty line - an empty
// parameter file - throws TagoraError, which stops the print command.
LineOutcome ApplyBeforePrintLine(TLabel& label, const QString& firstLine, PrintState& state);
