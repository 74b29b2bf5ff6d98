#include "core/strformat.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <locale.h>

namespace {
locale_t CLocale()
{
    static locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return loc;
}
}  // namespace

QByteArray Sprintf(const char* format, ...)
{
    locale_t previous = uselocale(CLocale());
    char small[256];
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    QByteArray out;
    if (n < 0) {
        out = QByteArray();
    } else if (n < int(sizeof small)) {
        out = QByteArray(small, n);
    } else {
        out.resize(n);
        std::vsnprintf(out.data(), size_t(n) + 1, format, copy);
    }
    va_end(copy);
    uselocale(previous);
    return out;
}
