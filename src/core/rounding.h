#pragma once
// Every conversion between label space (tenths of a millimetre), screen
// pixels, printer dots and hundredths of an inch rounds the exact quotient
// half to even. Keep all of them here so no caller rounds its own way.
#include <cstdint>
#include <string>

// Round half to even of num / den, computed exactly (den != 0).
int64_t RoundDiv(int64_t num, int64_t den);

// Round half to even of a floating-point value.
int RoundHalfEven(double value);

// Tenths of a millimetre -> printer dots at the given resolution.
int TenthMmToDots(int32_t value, int dpi);
// Tenths of a millimetre -> hundredths of an inch (DPL).
int TenthMmToInch100(int32_t value);
// Tenths of a millimetre <-> editor pixels (8 pixels per millimetre at zoom 1).
int TenthMmToPixels(int32_t value, double zoom);
int32_t PixelsToTenthMm(int pixels, double zoom);

// `value` written with `decimals` digits after a "." point: first reduced
// to `significant` significant decimal digits, then that decimal number is
// rounded half to even, so a result that reads as a tie (1.075, 11.275)
// rounds the same way whatever binary fraction lies beneath it. Empty for
// a value that is not finite. A result that rounds to zero has no sign.
std::string RoundDecimal(double value, int significant, int decimals);
