#include "core/rounding.h"

#include <cmath>

int64_t RoundDiv(int64_t num, int64_t den)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    int64_t q = num / den;
    int64_t r = num % den;  // same sign as num
    if (r < 0) {
        r = -r;
        // q was truncated toward zero: the exact value lies below q
        if (2 * r > den || (2 * r == den && (q % 2) != 0))
            --q;
    } else if (r > 0) {
        if (2 * r > den || (2 * r == den && (q % 2) != 0))
            ++q;
    }
    return q;
}

int RoundHalfEven(double value)
{
    return static_cast<int>(std::nearbyint(value));  // default mode: to nearest, ties to even
}

int TenthMmToDots(int32_t value, int dpi)
{
    return static_cast<int>(RoundDiv(int64_t(value) * dpi, 254));
}

int TenthMmToInch100(int32_t value)
{
    return static_cast<int>(RoundDiv(int64_t(value) * 100, 254));
}

int TenthMmToPixels(int32_t value, double zoom)
{
    return RoundHalfEven(8.0 * value / 10.0 * zoom);
}

int32_t PixelsToTenthMm(int pixels, double zoom)
{
    return RoundHalfEven(pixels * 10.0 / 8.0 / zoom);
}
