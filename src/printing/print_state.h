#pragma once
// The program's own print state and the settings it starts with.
#include "model/print_state.h"

// The instance the program runs with.
PrintState& GlobalPrintState();

// At program start: fast database printing ([Settings] FastDatabasePrinting)
// and the main window's cutting choice ([Label] Cutting, CutNumber).
void ReadStartupPrintSettings(PrintState& state);
