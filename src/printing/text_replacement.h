#pragma once
// Text replacement tables: a value given to one TrueType text on the command
// line is looked up in a spreadsheet, and the text found beside it fills
// another object (a product name in Polish -> its Cyrillic equivalent).
#include <QString>
#include <array>
#include <functional>

class TIniFile;

struct TextReplacementTable {
    QString file;          // the workbook, in the program folder unless absolute
    QString sourceObject;  // ObjectName of the object whose text is looked up
    QString targetObject;  // ObjectName of the object that takes the result
    int sourceColumn = 0;  // 0 = column A
    int targetColumn = 1;
};

// Section "SzukanieTekstu", tables 1 and 2, read when a label window is
// created.
std::array<TextReplacementTable, 2> ReadTextReplacementTables(const TIniFile& ini);

// "a"/"A" -> 0, "b" -> 1, ...: the first character only; -1 when it is not
// a letter A-Z (an empty setting included).
int SpreadsheetColumn(const QString& letter);

// The table that an object named `objectName`, just given a value, drives:
// the first table that names it as source or target (exactly) and whose
// source and target objects both exist. nullptr when none.
const TextReplacementTable* TextReplacementTableFor(const QString& objectName,
                                                    const std::array<TextReplacementTable, 2>& tables,
                                                    const std::function<bool(const QString&)>& objectExists);

// Walks rows 0, 1, 2, ... of the first worksheet until the source column is
// empty; at the first row whose source cell equals `text`, returns the
// target cell of that row as it stands (what a TrueType text takes). Empty
// when nothing matches. A workbook that cannot be opened, or a column that
// is not a letter, throws a TagoraError with the message for the operator.
QString LookupInSpreadsheetText(const QString& file, int sourceColumn, int targetColumn, const QString& text);
// The same for printer fonts: the program's 8-bit text carrying
// Windows-1251 (see Cp1251CarriedText).
QString LookupInSpreadsheet(const QString& file, int sourceColumn, int targetColumn, const QString& text);
