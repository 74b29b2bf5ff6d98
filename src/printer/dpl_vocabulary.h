#pragma once
// The DPL command strings the DPL composer and the DPL object commands are
// built from. They start with the control characters SOH and STX, which
// become "^" and "~" when the AS400 command set is chosen; everything here
// follows the current choice.
#include <QByteArray>

namespace dpl {

// SOH/STX, or "^"/"~" with the AS400 set. Set at start and whenever the
// option is saved.
void SetControlCharacters(bool useAlternate);
char SohChar();
char StxChar();

// SOH + one of "#", "A" ... "F".
QByteArray Soh(char letter);
// STX + "A", "c", "e", "E", "f", "I", "M", "O", "q", "X" or "WF"; no line end.
QByteArray Stx(const char* letters);
// STX + "B", "F", "G", "L", "m", "n", "o", "Q", "r" or "w", then CR LF.
QByteArray StxLine(char letter);

inline QByteArray Reset() { return Soh('#'); }
inline QByteArray ImageLoad() { return Stx("I"); }
inline QByteArray StartLabel() { return StxLine('L'); }
inline QByteArray MemoryQuery() { return StxLine('w'); }

// Label-format strings (no control character).
inline constexpr char kAttribute5[] = "A5\r\n";
inline constexpr char kEndFormat[] = "E\r\n";
inline constexpr char kMetric[] = "m\r\n";
inline constexpr char kInches[] = "n\r\n";
inline constexpr char kRecallLabel[] = "rLABEL\r\n";
inline constexpr char kExitLabel[] = "X\r\n";
inline constexpr char kZeroSlash[] = "z\r\n";
inline constexpr char kBoxLinePrefix[] = "1X11000";
// One-letter field and format commands: "C", "c", "D", "H", "P", "Q", "R",
// "+", "-", ">", "<", "^" are used as they stand.

// Store-format and attribute strings. A driver created on a named port sets
// them to "sBLABEL\r", "A1\r\n" and "A2\r\n"; until then the store-format
// string is "sALABEL\r\n".
QByteArray StoreFormat();
QByteArray Attribute1();
QByteArray Attribute2();
void ApplyCreationPreset();

}  // namespace dpl
