#pragma once
// The pieces the printer languages build their barcode commands from (the
// commands themselves are in each language's file). Building a command may
// set ThickBar: the Code 39 ratio of the settings file, the cap at 24.
#include "model/thermal_object.h"

#include <QByteArray>
#include <QString>

class TBarCode;

namespace barcode_cmd {

// The printer counts this barcode: a counter given a printer-side step.
bool PrinterCounts(const TBarCode& code, const ObjectCall& call);
// The value a family prints: the counter text of the call for counters;
// otherwise the display value (DPL, EPL) or the stored value (Sato, TSC,
// ZPL). GS1-128 always gives its stored value.
QString PrintedValue(const TBarCode& code, const ObjectCall& call, bool storedValue);
// The data characters DPL and EPL print: EAN-13 (and variable) without its
// check digit, ITF-14 limited to 13 digits.
QString DataCharacters(const QString& value, int kind);
// "A", "B" or "C" of the Code 128 start subset.
QString SubsetLetter(const TBarCode& code);
// Height of the symbol in tenths of a millimetre (the box side across the
// bars) and in printer dots.
int SymbolHeightTenthMm(const TBarCode& code);
int SymbolHeightDots(const TBarCode& code);
// The bar height in dots once the interpretation line has its share; never
// below 0 for a box smaller than the line.
int BarHeightDots(const TBarCode& code, int allowanceDots);
// round(tenths / dot size): a distance of the templates in printer dots.
int TenthMmInDots(const TBarCode& code, double tenths);
// Quarter turns of the symbol for the families that number rotations 0-3
// and fold directions 2 and 3 onto 0 and 1 (TSC, ZPL, EPL).
int QuarterTurns(const TBarCode& code, int direction);
// Sets ThickBar of a Code 39 from [KodyKreskowe] Cienka39/Gruba39.
void ApplyCode39Ratio(TBarCode& code);
// Interpretation allowance of ITF-14 by module width; `compact` gives the
// smaller values of the high resolutions and of printer type 0.
int Itf14Allowance(int thinBar, bool compact);
// The PDF417 parameters in front of its value: "%s%d00%.2d%.2d".
QString Pdf417Parameters(const TBarCode& code);
// The interpretation text of a GS1-128 value: AIs in parentheses, no escapes.
QString Gs1ReadableText(const QString& value);
QByteArray Printable(const QString& text);

}  // namespace barcode_cmd
