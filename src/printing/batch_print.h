#pragma once
// Printing a label from the command line without a window: all records of
// its table, a range of them, or one job, through the label's own composer
// and port, with a progress line while it runs.
#include "printing/command_line.h"
#include "printing/startup.h"

struct PrintState;

// Runs `--print LABEL [options]` to its end. Exit codes as in
// command_line.h; the message is the one line for stderr.
StartupResult RunBatchPrint(const BatchOptions& options, PrintState& state);
