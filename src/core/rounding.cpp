#include "core/rounding.h"

#include <cmath>
#include <limits>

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
    // default mode: to nearest, ties to even
    const double r = std::nearbyint(value);
    // Values from damaged files can be anything; converting an out-of-range
    // double to int is undefined, so saturate (NaN reads as 0).
    if (std::isnan(r))
        return 0;
    if (r >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (r <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(r);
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
