#pragma once
// Values of a parameter line that spell their characters as codes, for
// characters the calling program cannot pass (Cyrillic from a Latin-2
// system): "||uni||1044|1045|".
#include <QString>

class TIniFile;

// Section "Parameters", keys UnicodePrefix and UnicodeSeparator, read on
// every use. An empty prefix switches the encoding off; an empty separator
// counts as the default "|".
struct UnicodeValueSyntax {
    QString prefix = QStringLiteral("||uni||");
    QString separator = QStringLiteral("|");
};
UnicodeValueSyntax ReadUnicodeValueSyntax(const TIniFile& ini);

// The characters a value spells. A value without the prefix is returned
// unchanged. After the prefix come decimal character codes, each followed
// by the separator (the last may stand without it). A code that is not a
// whole number from 1 to 0x10FFFF throws a TagoraError naming it. TrueType
// texts take these characters as they are.
QString DecodeParameterCharacters(const QString& value, const UnicodeValueSyntax& syntax);
// The text a value assigns to a printer-font text or barcode object: the
// decoded characters travel as Windows-1251 bytes, the way Cyrillic printer
// fonts expect them (see Cp1251CarriedText).
QString DecodeParameterValue(const QString& value, const UnicodeValueSyntax& syntax);
// The same with the syntax read from the program's settings file.
QString DecodeParameterValue(const QString& value);

// `text` encoded in Windows-1251 and the bytes read back as the program's
// own 8-bit text (Windows-1250): the job composers turn it into exactly
// those 1251 bytes again. Characters with no place in 1251 become '?'.
QString Cp1251CarriedText(const QString& text);
