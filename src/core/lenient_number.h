#pragma once
#include <QString>

// Numbers typed by the operator: blanks are removed, "," and "." both serve
// as the decimal separator, and text that is not a number reads as 0.
double LenientDouble(const QString& text);
int LenientInt(const QString& text);
// "%.1f" of a value held in tenths of a millimetre (250 -> "25.0").
QString FormatTenthMm(int value);
