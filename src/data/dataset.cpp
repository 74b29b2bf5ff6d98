#include "data/dataset.h"

bool Dataset::hasField(const QString& name) const
{
    for (const QString& f : fieldNames())
        if (f.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString Dataset::text(const QString& field) const
{
    const QVariant v = value(field);
    return v.isNull() ? QString() : v.toString();
}

bool Dataset::isNull(const QString& field) const
{
    return value(field).isNull();
}

int64_t Dataset::integer(const QString& field, bool* ok) const
{
    const QVariant v = value(field);
    bool good = false;
    int64_t n = 0;
    if (!v.isNull()) {
        n = v.toLongLong(&good);
        if (!good) {
            const double d = v.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&good);
            n = good ? int64_t(d) : 0;
        }
    }
    if (ok)
        *ok = good;
    return n;
}
