#pragma once
// Digits as printers and check-digit rules know them: 0-9 only, never the
// digits of other scripts that QChar::isDigit also accepts.
#include <QChar>
#include <QStringView>

inline bool IsAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// A text of one or more such digits.
inline bool AllDigits(QStringView s)
{
    for (QChar c : s)
        if (!IsAsciiDigit(c))
            return false;
    return !s.isEmpty();
}
