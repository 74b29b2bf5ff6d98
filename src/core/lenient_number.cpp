#include "core/lenient_number.h"

#include <cmath>

static QString Normalised(const QString& text)
{
    QString s;
    s.reserve(text.size());
    for (QChar c : text) {
        if (c.isSpace())
            continue;
        s.append(c == QLatin1Char(',') ? QLatin1Char('.') : c);
    }
    return s;
}

double LenientDouble(const QString& text)
{
    bool ok = false;
    double v = Normalised(text).toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

int LenientInt(const QString& text)
{
    const QString s = Normalised(text);
    bool ok = false;
    int v = s.toInt(&ok);
    if (ok)
        return v;
    double d = LenientDouble(s);
    if (d >= 2147483647.0 || d <= -2147483648.0)
        return 0;
    return static_cast<int>(d);
}

QString FormatTenthMm(int value)
{
    return QString::asprintf("%.1f", value / 10.0);
}
