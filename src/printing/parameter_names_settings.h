#pragma once
// What the parameter names window edits: the 40 object names that take the
// values of a parameter line, how names are formed, and the characters of
// the line. Changes take effect at the next start.
#include "printing/parameter_line.h"

#include <QString>
#include <array>

class TIniFile;

struct ParameterNamesSettings {
    bool individualNames = true;
    QString namePrefix = QStringLiteral("Par");
    std::array<QString, kParameterNameCount> names;
    bool beforePrint = false;  // no control of its own; written back unchanged
    // The texts of the one-character edits.
    QString dividing = QStringLiteral(";");
    QString delimiting = QStringLiteral("\"");
    QString lineBreak = QStringLiteral(",");
};

// Names, characters and BeforePrint come from the older section
// "Parametry" while it exists, otherwise from "Parameters"; the naming mode
// and prefix always from "Parameters". A missing DelimitingChar shows the
// double quote the program uses at start, so confirming the window
// unchanged keeps delimited values working.
ParameterNamesSettings ReadParameterNamesSettings(const TIniFile& ini);
// Erases "Parametry" and writes everything to "Parameters". False when the
// settings file could not be written.
bool WriteParameterNamesSettings(TIniFile& ini, const ParameterNamesSettings& settings);
