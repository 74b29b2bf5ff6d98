#pragma once
// What the program was asked to do on its command line. Two forms exist:
// the parameter line another program passes ("label;D;5;value1;...") and
// the options of the batch print ("--print label --records all ...").
#include <QString>
#include <QStringList>

enum class CommandKind {
    Editor,         // no arguments: the designer
    Help,           // --help
    Version,        // --version
    ParameterLine,  // the arguments form a parameter line
    Batch,          // --print
    Png,            // --png: a picture of the label
    UsageError,     // an option that is not understood
};

// Which records of a bound label the batch print takes.
enum class BatchRecords {
    Default,  // all when the label has a database, else one job
    All,
    Range,
    Current,
};

struct BatchOptions {
    QString label;
    BatchRecords records = BatchRecords::Default;
    int rangeFrom = 1, rangeTo = 1;  // 1-based, inclusive
    QString data;                    // another data file for this run
    int quantity = 0;                // labels per record; 0: not given
    int copies = 0;                  // NoOfCopies for this run; 0: not given
    QString port;                    // the port for this run; empty: the label's
    QString values;                  // one parameter-file line
    bool hasValues = false;
};

// `--png LABEL OUT.png [--dpi N] [--values 'LINE']`.
struct PngOptions {
    QString label;
    QString output;
    int dpi = 0;     // 0: the resolution of the label's printer model
    QString values;  // one parameter-file line, as for --print
    bool hasValues = false;
};

struct CommandLine {
    CommandKind kind = CommandKind::Editor;
    // The parameter line: the program's arguments joined by single blanks.
    // A shell hands over what the user quoted once as one argument; blanks
    // the shell split at come back as single blanks.
    QString argumentText;
    BatchOptions batch;
    PngOptions png;
    QString error;  // UsageError: what is wrong, one line
};

// `arguments` without the program's own path.
CommandLine ParseCommandLine(const QStringList& arguments);

// The text of --help and --version.
QString UsageText();
QString VersionText();

// Exit statuses of the program.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;     // nothing or not everything printed; reason on stderr
constexpr int kExitUsage = 2;      // options not understood, or a mode this build has no window for
constexpr int kExitInterrupted = 130;  // stopped by SIGINT between labels (any stop
                                       // signal: 128 + its number)
