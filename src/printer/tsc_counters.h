#pragma once
// TSC printers step a counter kept in a numbered slot ("@n"). Every copy of
// a counter in a row of columns needs its own slot, or the columns would
// all print the same numbers.
class TLabel;
class TThermalObject;

// Slots @0 to @50.
constexpr int kTscCounterSlots = 51;

// The slot of the object's counter in 1-based `column`: the first column
// keeps the object's place in the label; each further column takes the
// next block of as many slots as the label has objects.
int TscCounterSlot(const TThermalObject& object, int column);

// Whether every counter of the label finds a slot in every column; when
// not, the program counts and prints each label's values as text.
bool TscCountersFit(const TLabel& label);
