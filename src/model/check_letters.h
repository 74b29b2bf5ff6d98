#pragma once
// Check-letter ("LG") counters: a 10-character value (a digit, a two-digit
// month, two capital letters, five digits) printed with two check letters
// between its first five and last five characters.
#include <QString>

// The 12-character printed form built from the first five and the last
// five characters of `value`. A value without the digits and letters the
// scheme needs (shorter than 10 characters, say) is returned unchanged.
QString WithCheckLetters(const QString& value);

// The 10-character form the operator edits: the first five and the last
// five characters of the printed value.
QString CheckLetterEditForm(const QString& printed);

// The message that rejects an entered 10-character value, or an empty
// string when the value is acceptable.
QString CheckLetterValueError(const QString& value, bool allowEmpty);

// Shows the rejection (caption "Numerator LG") through the prompter and
// returns false, or returns true for an acceptable value.
bool AcceptCheckLetterValue(const QString& value, bool allowEmpty);

// The EAN-style check digit of a text of digits (weights 3 and 1 from the
// right); empty when the text holds anything but digits.
QString CheckDigit(const QString& digits);
