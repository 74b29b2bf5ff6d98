#pragma once
// The small print commands beside the print command. Both speak DPL and do
// nothing for printers outside the Citizen set.
class TLabel;

// F9: the printer prints the last label format it holds once more.
void RepeatLastLabel(TLabel& label);
// The printer's own configuration label, after setting the media sensor.
void PrintPrinterTestLabel(TLabel& label);
