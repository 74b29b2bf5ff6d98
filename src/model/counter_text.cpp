#include "model/counter_text.h"

#include <array>

namespace {

constexpr int kMaxCounterDigits = 9;

int DigitValue(QChar c, bool hex)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (hex && u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (hex && u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

QString AdvanceText(const QString& text, int64_t step, bool hex)
{
    const int64_t radix = hex ? 16 : 10;
    std::array<qsizetype, kMaxCounterDigits> positions{};  // rightmost first
    int k = 0;
    int64_t value = 0;
    int64_t capacity = 1;
    for (qsizetype i = text.size() - 1; i >= 0 && k < kMaxCounterDigits; --i) {
        const int d = DigitValue(text.at(i), hex);
        if (d < 0)
            continue;
        positions[k++] = i;
        value += d * capacity;
        capacity *= radix;
    }
    if (k == 0)
        return text;

    // A step of any size (negative too) lands inside the counter's range:
    // the counter simply goes round as often as the step asks.
    int64_t next = (value + step % capacity) % capacity;
    if (next < 0)
        next += capacity;

    static constexpr char kDigits[] = "0123456789ABCDEF";
    QString result = text;
    for (int j = 0; j < k; ++j) {
        result[positions[j]] = QLatin1Char(kDigits[next % radix]);
        next /= radix;
    }
    return result;
}
