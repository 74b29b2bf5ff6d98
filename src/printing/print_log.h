#pragma once
// The print log: after a job, one line of chosen label values appended to
// the label's (or the program-wide) log file.
#include <QByteArray>

class TLabel;
struct PrintState;

// Label-level values a log element can name instead of an object ID.
enum LogValueId : int {
    logLabelName = 10001,  // file name of the label without folder
    logQuantity = 10002,   // PrintQuantity of the job
    logCopies = 10003,
    logColumns = 10004,
    logTime = 10005,       // system short time format
    logDate = 10006,       // system short date format
};

// The line as it is written (Windows-1250, ends with CR LF).
QByteArray LogLine(const TLabel& label, const PrintState& state);
// Appends the line; a log file that cannot be written does not stop printing.
void WriteLogLine(const TLabel& label, const PrintState& state);
