#pragma once
// The steps every job composer shares: label geometry along and across the
// feed, the column loop with its per-object call, and the graphics pre-pass.
// Each composer adds only its own framing.
#include "core/catalogue.h"

#include <QByteArray>
#include <cstdint>

class TLabel;
class TThermalObject;
class TThermalPrinter;
struct ObjectCall;
struct PrintState;

// Columns 0 (or less) prints as one column, and the label keeps 1.
int NormalizeColumns(TLabel& label);

// Label size along the feed and across it (tenths of a millimetre): the
// label lies on its side for directions 1 and 3.
int LabelLength(const TLabel& label);
int LabelWidthAcross(const TLabel& label);

// Tenths of a millimetre in dots of the label's printer model.
int LabelDots(const TLabel& label, int tenthMm);

// a div b, plus one when there is a remainder (b > 0).
int64_t CeilDiv(int64_t a, int64_t b);

// The composer's own rules for the column loop.
struct ColumnRules {
    PrinterFamily family = PrinterFamily::Dpl;
    int pitch = 0;               // label width added to the gap per column
    bool fromRecord = true;      // further columns take values from further records
    bool firstColumnFromRecord = false;  // column 1 takes the current record's values too
    bool hexCountersFixed = false;  // DPL: a hex counter prints the same text in every column
    // False where the printer cannot be handed a counter (the job is then
    // one of a label-by-label run): every counter prints its value as text.
    bool printerCounts = true;
};

// The per-object call for one column of a job printed with `state`:
// counters and barcodes with the counter flag print their text advanced by
// (column − 1) steps and let the printer count on by Step × columns per label.
ObjectCall MakeObjectCall(const TLabel& label, const PrintState& state, const TThermalObject& object, int column,
                          int xShift, int yShift, const ColumnRules& rules);

// Where the column loop and the graphics pre-pass take an object's bytes
// from: the printer languages (ObjectCommands, GraphicDownload), unless a
// test has put in builders that also know its stand-in objects.
struct ObjectByteBuilders {
    QByteArray (*commands)(PrinterFamily, TThermalObject&, const ObjectCall&);
    QByteArray (*graphic)(PrinterFamily, TThermalObject&, const ObjectCall&);
};
// Puts `builders` in place and returns the ones it replaced.
ObjectByteBuilders SetObjectByteBuilders(const ObjectByteBuilders& builders);

// For column 1 … Columns: every visible object's commands, sent through the
// label's printer. Between columns the dataset moves on when the print walks
// the table; the loop ends at the end of the table or of the records the
// print may still take.
void RunColumns(TLabel& label, PrintState& state, const ColumnRules& rules);

// Pictures and TrueType texts download their graphics column by column,
// walking the records the columns will print, then the table returns to
// where it was.
void RunGraphicsPrePass(TLabel& label, PrintState& state, PrinterFamily family);

// The label's printer; every composer writes through it.
TThermalPrinter& JobPrinter(TLabel& label);
