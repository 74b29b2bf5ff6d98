#pragma once
#include <QByteArray>
#include <cstdarg>

// printf-style formatting for printer command templates ("%.4d", "%5.1f",
// "%s"). Always uses the C locale, so a Polish desktop never turns a
// decimal point into a comma inside a printer job.
QByteArray Sprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Sprintf written at the end of `to`: a piece of a command grows in place
// instead of taking an allocation of its own.
void AppendSprintf(QByteArray& to, const char* format, ...) __attribute__((format(printf, 2, 3)));
void AppendVSprintf(QByteArray& to, const char* format, va_list args) __attribute__((format(printf, 2, 0)));
