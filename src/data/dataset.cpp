/*
 * Default forms of Dataset's by-name helpers, built only on fieldNames() and value(), and the one
 * place field values become display text. fieldIndex() and valueAt() map between names and
 * positions by scanning fieldNames(). text(), isNull() and integer() each read value() once and
 * convert the result. NumberText() tries the shortest exact decimal form and falls back to fifteen
 * significant digits.
 */
#include "data/dataset.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

bool Dataset::hasField(const QString& name) const
{
    return fieldIndex(name) >= 0;
}

int Dataset::fieldIndex(const QString& name) const
{
    // Linear scan where the first case-insensitive match wins, so of two names differing only in
    // case the earlier one is found.
    const QStringList names = fieldNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Dataset::valueAt(int index) const
{
    const QStringList names = fieldNames();
    // An index outside the list gives null here and never reaches value(), which throws for a
    // field the table lacks.
    if (index < 0 || index >= names.size())
        return QVariant();
    return value(names[index]);
}

namespace {

// Up to fifteen significant digits: a price stored as 0.1 + 0.2 prints as
// 0.3, not with the binary fraction's tail. The shortest form is tried
// first; it is exact and far cheaper, and record loops format many numbers.
QString NumberText(double d)
{
    // Zero is handled first, so -0.0 also prints as "0".
    if (d == 0)
        return QStringLiteral("0");
    const double a = std::fabs(d);
    // Fixed notation only within this range; any other magnitude, for example 2e20, takes the 'g'
    // form with an exponent.
    if (a >= 1e-4 && a < 1e15) {
        // Whole numbers print as integers, so 12.0 gives "12"; the cast cannot overflow because
        // the magnitude is below 1e15.
        if (d == std::trunc(d))
            return QString::number(qint64(d));
        const QString shortest = QString::number(d, 'f', QLocale::FloatingPointShortest);
        // Leading zeros are not significant: "0.00012" counts 2 digits, while zeros after the
        // first non-zero digit count.
        int digits = 0;
        bool leading = true;
        for (QChar c : shortest) {
            if (!c.isDigit())
                continue;
            if (leading && c == QLatin1Char('0'))
                continue;
            leading = false;
            ++digits;
        }
        // 0.1 + 0.2 has the shortest form "0.30000000000000004", with 17 digits, so it falls
        // through and 'g' with 15 digits gives "0.3".
        if (digits <= 15)
            return shortest;
    }
    return QString::number(d, 'g', 15);
}

}  // namespace

QString FieldText(const QVariant& v)
{
    if (v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A date-time at exactly midnight prints as a bare date, the same as a QDate field.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
        return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return NumberText(v.toDouble());
    default:
        return v.toString();
    }
}

QString Dataset::text(const QString& field) const
{
    return FieldText(value(field));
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
            // The fallback accepts a decimal comma and truncates toward zero: "12,7" gives 12 and
            // "-3,9" gives -3.
            n = good ? int64_t(d) : 0;
        }
    }
    if (ok)
        *ok = good;
    return n;
}
