#pragma once
// The small print commands beside the print command. Both speak DPL and do
// nothing for printers outside the Citizen set.
#include <QByteArray>

class TLabel;

// F9: the printer prints the last label format it holds once more.
void RepeatLastLabel(TLabel& label);
// The printer's own configuration label, after setting the media sensor.
void PrintPrinterTestLabel(TLabel& label);

// The buttons of the printer tool bar: each sends its command in the
// label's printer language and closes the port again.
enum class PrinterBarCommand { Reset, Pause, Feed, Stop };
QByteArray PrinterBarBytes(PrinterBarCommand command, int printerType);
void SendPrinterBarCommand(TLabel& label, PrinterBarCommand command);
