#pragma once
// One meaning of "N labels, C copies" for every printer language: N labels
// in all, laid out in rows of the label's columns, and each label's counter
// values repeated for C rows in a row (the last value perhaps fewer times).
// The composers write their quantity and copy commands from the count
// planned here, and the print moves the counters by the values the printer
// went through, so the next job starts right after the last value printed.
#include "core/catalogue.h"
#include "model/print_state.h"

#include <cstdint>
#include <vector>

// The count a job of `quantity` labels in `copies` copies is printed with.
// The driver models print one label a page, whatever the columns.
JobCount PlanJobCount(PrinterFamily family, int64_t quantity, int copies, int columns);

// How far the job moves every counter, in steps: one per distinct label
// printed (0 for a job that printed nothing).
int64_t CounterSteps(const JobCount& count);

// Languages whose quantity command prints sets of identical copies (EPL
// "P", TSC "PRINT") say the count as one or two such commands: the whole
// sets, then one set of the copies left over.
struct SetOfCopies {
    int64_t sets;
    int copies;
};
std::vector<SetOfCopies> SetsOfCopies(const JobCount& count);
