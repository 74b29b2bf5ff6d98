#pragma once
#include <QByteArray>

// printf-style formatting for printer command templates ("%.4d", "%5.1f",
// "%s"). Always uses the C locale, so a Polish desktop never turns a
// decimal point into a comma inside a printer job.
QByteArray Sprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
