#pragma once
// The program's own print state and the settings it starts with.
#include "model/print_state.h"

class TIniFile;
class TLabel;

// The instance the program runs with.
PrintState& GlobalPrintState();

// At program start: fast database printing ([Settings] FastDatabasePrinting)
// and the main window's cutting choice ([Label] Cutting, CutNumber).
void ReadStartupPrintSettings(PrintState& state);

// The main window's cutting choice as the settings file keeps it ([Label]
// Cutting "Off", "After job" or "After labels", any other text off;
// CutNumber), given to a label printed without the print dialog, the way
// the dialog would pass it on. Off leaves the label as it is.
void ApplyCuttingSettings(const TIniFile& ini, TLabel& label);
