#include "core/rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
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

std::string RoundDecimal(double value, int significant, int decimals)
{
    if (!std::isfinite(value))
        return {};
    significant = std::clamp(significant, 1, 17);
    decimals = std::max(decimals, 0);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.*e", significant - 1, value);
    const std::string text(buffer);
    const bool negative = text[0] == '-';
    const size_t e = text.find('e');
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < e; ++i)
        if (text[i] >= '0' && text[i] <= '9')  // the point is the locale's
            digits += text[i];
    // digits = d1 d2 d3 ... with the point after position `point`.
    long point = std::strtol(text.c_str() + e + 1, nullptr, 10) + 1;
    if (point <= 0) {
        digits.insert(0, size_t(1 - point), '0');
        point = 1;
    }
    if (size_t(point) > digits.size())
        digits.append(size_t(point) - digits.size(), '0');
    const size_t keep = size_t(point) + size_t(decimals);
    if (digits.size() < keep)
        digits.append(keep - digits.size(), '0');
    std::string kept = digits.substr(0, keep);
    const std::string rest = digits.substr(keep);
    bool up = false;
    if (!rest.empty() && rest[0] != '5')
        up = rest[0] > '5';
    else if (!rest.empty())
        up = rest.find_first_not_of('0', 1) != std::string::npos || (kept.back() - '0') % 2 != 0;
    if (up) {
        size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9')
            kept[--i] = '0';
        if (i == 0)
            kept.insert(0, 1, '1');
        else
            ++kept[i - 1];
    }
    std::string whole = kept.substr(0, kept.size() - size_t(decimals));
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    std::string result = whole;
    if (decimals > 0)
        result += '.' + kept.substr(kept.size() - size_t(decimals));
    if (negative && kept.find_first_not_of('0') != std::string::npos)
        result.insert(0, 1, '-');
    return result;
}
