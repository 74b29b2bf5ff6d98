#pragma once
// What a print job does to the counters of a label: remember their start
// values before a label-by-label run, move them after each pass or after a
// job the printer counted, and put them back afterwards.
#include <QString>
#include <cstdint>

class TLabel;
class TThermalObject;

// A counter that the program moves itself: a printer-font text, TrueType
// text or barcode with its counter flag, not fed from another object.
bool IsCounterLike(const TThermalObject& object);

// True when any object of the label is named as a check-letter counter.
bool HasCheckLetterCounter(const TLabel& label);

// Every counter-like object: StartValue := its text.
void RememberCounterStarts(TLabel& label);
// Counters without SaveValue get their StartValue back.
void RestoreCounterStarts(TLabel& label);
// One step of every counter-like object (check letters recomputed for LG
// counters), then every advanced object recomputes from its sources.
void StepCounters(TLabel& label);
// The text a counter that saves its value holds after a job of `labels`
// distinct labels (the printer's count or the passes of a label-by-label
// run: both move it by Step per label), without moving it.
QString CounterTextAfter(const TThermalObject& counter, int64_t labels);
// After a job of a print that runs on from job to job: every counter-like
// object moves by `steps` steps (check letters recomputed for LG counters),
// then every advanced object recomputes. Only counters that keep their
// value mark the label changed; the others go back to their start values
// when the print ends.
void MoveCounters(TLabel& label, int64_t steps);
// After a job the printer counted: printer-font and barcode counters with
// SaveValue move by Step × n; advanced counters and barcodes recompute.
void AdvanceCounters(TLabel& label, int64_t n);
