#pragma once
// After an unattended print the saved counters' next values go back into
// the label file, so that the next run continues where this one stopped
// and never prints a serial number twice.
#include "printing/parameter_apply.h"

class TLabel;

// Reads the label file again and, for every counter of `printed` that saves
// its value and was not given a value or hidden by the caller's lines,
// stores the counter's current text there; everything else in the file
// stays as it was stored. The file is replaced atomically, and only when a
// counter moved. False, with the reason in `error`, when the file could not
// be read back, no longer matches the printed label, or could not be written;
// the file is then untouched.
bool StoreSavedCounters(const TLabel& printed, const TouchedObjects& touched, QString* error);
