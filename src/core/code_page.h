#pragma once
#include <QByteArray>
#include <QString>

// The single-byte code pages the program meets in label files, settings,
// databases and printer jobs.
enum class CodePage { Windows1250, Windows1251, Ibm852 };

QString DecodeCodePage(const QByteArray& bytes, CodePage page);
// Characters with no place in the code page become '?'.
QByteArray EncodeCodePage(const QString& text, CodePage page);

// Shorthands for the program's own code page (names, formats, file strings).
inline QString FromCp1250(const QByteArray& b) { return DecodeCodePage(b, CodePage::Windows1250); }
inline QByteArray ToCp1250(const QString& s) { return EncodeCodePage(s, CodePage::Windows1250); }

// Text that is valid UTF-8 is read as UTF-8, anything else as Windows-1250
// (files written by the Windows program).
QString DecodeUtf8OrCp1250(const QByteArray& bytes);

// Mazovia (the old Polish DOS code page) -> Windows-1250, byte by byte;
// bytes outside the table pass unchanged.
QByteArray MazoviaToCp1250(const QByteArray& bytes);
unsigned char MazoviaByteToCp1250(unsigned char b);
