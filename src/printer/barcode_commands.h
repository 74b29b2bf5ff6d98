#pragma once
// The pieces the printer languages build their barcode commands from (the
// commands themselves are in each language's file). Building a command may
// set ThickBar: the Code 39 ratio of the settings file, the cap at 24.
#include "core/catalogue.h"
#include "model/barcode_modules.h"
#include "model/thermal_object.h"

#include <QByteArray>
#include <QString>
#include <vector>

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
QByteArray Printable(const QString& text);

// Whether the printers of `family` print this barcode with a command of
// their own. Any other barcode goes to them as a graphic of the program's
// drawing, which scans as the driver's does.
bool PrintsNatively(PrinterFamily family, const TBarCode& code);

// Whether the printers of `family` can count this barcode from label to
// label: it must print natively, and the digits the printer counts must be
// the value's own. A check digit of the program's at the end of the data
// (the 15-digit code's modulo 11, the check digit the program adds to the
// 2 of 5 kinds) would be counted as data and come out wrong; the program
// counts those instead.
bool PrinterCanCount(PrinterFamily family, const TBarCode& code);

// The wide element of the kinds built on Interleaved 2 of 5 whose wide bar
// no rule keeps (the 15-digit code, ITF-14): a ratio below 2 cannot be
// scanned, so it becomes 3 narrow elements.
int WideBar(const TBarCode& code);

// The Code 128 pieces a value of the object stands for: kinds 2 and 13
// read the value with the escapes from the object's subset; GS1-128 the
// value's element strings with their FNC1 escapes, from subset C.
std::vector<Code128Piece> Code128PiecesOf(const TBarCode& code, const QString& value);
bool HasFnc1(const std::vector<Code128Piece>& pieces);
bool HasSwitch(const std::vector<Code128Piece>& pieces);
// The characters the pieces encode, for the languages that choose the
// subsets themselves (the switches are theirs to make).
QString PlainCode128(const std::vector<Code128Piece>& pieces);

// Codabar data with its start and stop characters: a value without them
// gets "A" at either end, as the driver draws it.
QString CodabarWithGuards(const QString& value);
// The data digits of an Interleaved 2 of 5 kind with the check digit the
// kind carries (kind 10: modulo 10 added; ITF-14: 13 digits and their check
// digit); other kinds unchanged.
QString InterleavedDigits(int kind, const QString& value);

}  // namespace barcode_cmd
