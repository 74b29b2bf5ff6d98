#include "model/date_format.h"

#include <array>
#include <cstdlib>

namespace {

// The program formats dates the Polish way whatever the desktop's locale.
constexpr char16_t kDateSeparator = u'-';
constexpr char16_t kTimeSeparator = u':';
constexpr const char16_t* kShortDateFormat = u"yyyy/mm/dd";
constexpr const char16_t* kLongDateFormat = u"d mmmm yyyy";
constexpr const char16_t* kLongTimeFormat = u"hh:nn:ss";

constexpr std::array<const char16_t*, 12> kLongMonthNames = {
    u"styczeń", u"luty", u"marzec", u"kwiecień", u"maj", u"czerwiec",
    u"lipiec", u"sierpień", u"wrzesień", u"październik", u"listopad", u"grudzień",
};
constexpr std::array<const char16_t*, 12> kShortMonthNames = {
    u"sty", u"lut", u"mar", u"kwi", u"maj", u"cze", u"lip", u"sie", u"wrz", u"paź", u"lis", u"gru",
};
// Sunday first, as the day names of the formatter count.
constexpr std::array<const char16_t*, 7> kLongDayNames = {
    u"niedziela", u"poniedziałek", u"wtorek", u"środa", u"czwartek", u"piątek", u"sobota",
};
constexpr std::array<const char16_t*, 7> kShortDayNames = {
    u"N", u"Pn", u"Wt", u"Śr", u"Cz", u"Pt", u"So",
};


QString Padded(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// Writes `digits` over format[at...], but never past the end of the format.
void Overwrite(QString& format, qsizetype at, const QString& digits)
{
    for (qsizetype i = 0; i < digits.size() && at + i < format.size(); ++i)
        format[at + i] = digits.at(i);
}

class Formatter {
public:
    Formatter(const QString& format, const QDateTime& when) : m_f(format), m_when(when)
    {
        m_twelveHour = HasAmPm(format);
    }

    QString run()
    {
        QString out;
        Append(out, m_f);
        return out;
    }

private:
    static bool StartsWithCi(const QString& s, qsizetype at, const char* word)
    {
        const QLatin1StringView w(word);
        return s.mid(at, w.size()).compare(w, Qt::CaseInsensitive) == 0;
    }

    static bool HasAmPm(const QString& f)
    {
        QChar quote;
        for (qsizetype i = 0; i < f.size(); ++i) {
            const QChar c = f.at(i);
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (StartsWithCi(f, i, "am/pm") || StartsWithCi(f, i, "a/p") || StartsWithCi(f, i, "ampm")) {
                return true;
            }
        }
        return false;
    }

    static qsizetype Run(const QString& f, qsizetype at, QChar letter)
    {
        qsizetype n = 0;
        while (at + n < f.size() && f.at(at + n).toLower() == letter)
            ++n;
        return n;
    }

    int Hour() const
    {
        const int h = m_when.time().hour();
        if (!m_twelveHour)
            return h;
        const int h12 = h % 12;
        return h12 == 0 ? 12 : h12;
    }

    // Letters are read without regard to case, like the classic formatter
    // the operators' formats were written for.
    void Append(QString& out, const QString& f)
    {
        const QDate d = m_when.date();
        const QTime t = m_when.time();
        qsizetype i = 0;
        while (i < f.size()) {
            const QChar c = f.at(i);
            const QChar lc = c.toLower();
            if (c == u'"' || c == u'\'') {
                const qsizetype end = f.indexOf(c, i + 1);
                const qsizetype stop = end < 0 ? f.size() : end;
                out += f.mid(i + 1, stop - i - 1);
                i = stop + 1;
                continue;
            }
            if (c == u'/') { out += QChar(kDateSeparator); ++i; continue; }
            if (c == u':') { out += QChar(kTimeSeparator); ++i; continue; }
            const bool afterHour = m_lastWasHour;
            if (lc.isLetter())
                m_lastWasHour = lc == u'h';
            if (lc == u'a') {
                if (StartsWithCi(f, i, "am/pm")) {
                    const bool upper = f.at(i).isUpper();
                    const QString s = t.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
                    out += upper ? s.toUpper() : s;
                    i += 5;
                    continue;
                }
                if (StartsWithCi(f, i, "a/p")) {
                    const bool upper = f.at(i).isUpper();
                    const QChar s = t.hour() < 12 ? QChar(u'a') : QChar(u'p');
                    out += upper ? s.toUpper() : s;
                    i += 3;
                    continue;
                }
                if (StartsWithCi(f, i, "ampm")) {
                    out += t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
                    i += 4;
                    continue;
                }
            }
            const qsizetype n = (lc.isLetter() && lc.unicode() < 128) ? Run(f, i, lc) : 0;
            switch (lc.unicode()) {
            case u'd':
                if (n <= 2) out += n == 1 ? QString::number(d.day()) : Padded(d.day(), 2);
                else if (n == 3) out += QString::fromUtf16(kShortDayNames[d.dayOfWeek() % 7]);
                else if (n == 4) out += QString::fromUtf16(kLongDayNames[d.dayOfWeek() % 7]);
                else if (n == 5) Append(out, QString::fromUtf16(kShortDateFormat));
                else Append(out, QString::fromUtf16(kLongDateFormat));
                i += n;
                continue;
            case u'm':
                // m straight after an hour (separators aside) is the minute.
                if (afterHour) {
                    out += n == 1 ? QString::number(t.minute()) : Padded(t.minute(), 2);
                } else if (n <= 2) {
                    out += n == 1 ? QString::number(d.month()) : Padded(d.month(), 2);
                } else if (n == 3) {
                    out += QString::fromUtf16(kShortMonthNames[d.month() - 1]);
                } else {
                    out += QString::fromUtf16(kLongMonthNames[d.month() - 1]);
                }
                i += n;
                continue;
            case u'y':
                out += n <= 2 ? Padded(d.year() % 100, 2) : Padded(d.year(), 4);
                i += n;
                continue;
            case u'h':
                out += n == 1 ? QString::number(Hour()) : Padded(Hour(), 2);
                i += n;
                continue;
            case u'n':
                out += n == 1 ? QString::number(t.minute()) : Padded(t.minute(), 2);
                i += n;
                continue;
            case u's':
                out += n == 1 ? QString::number(t.second()) : Padded(t.second(), 2);
                i += n;
                continue;
            case u'z':
                out += n < 3 ? QString::number(t.msec()) : Padded(t.msec(), 3);
                i += n;
                continue;
            case u'c':
                Append(out, QString::fromUtf16(kShortDateFormat));
                if (t != QTime(0, 0)) {
                    out += u' ';
                    Append(out, QString::fromUtf16(kLongTimeFormat));
                }
                i += 1;
                continue;
            default:
                out += c;
                ++i;
            }
        }
    }

    QString m_f;
    QDateTime m_when;
    bool m_twelveHour = false;
    bool m_lastWasHour = false;
};

} // namespace

namespace {
QDateTime (*g_clock)() = nullptr;
}

QDateTime DateClockNow()
{
    return g_clock ? g_clock() : QDateTime::currentDateTime();
}

void SetDateClockForTesting(QDateTime (*clock)())
{
    g_clock = clock;
}

QString RewriteDateFormat(const QString& format, const QDate& today)
{
    QString f = format;
    bool quoted = false;
    qsizetype i = 0;
    while (i < f.size()) {
        const QChar c = f.at(i);
        if (c == u'"') {
            quoted = !quoted;
            ++i;
        } else if (quoted) {
            ++i;
        } else if (c == u'p') {
            Overwrite(f, i, Padded(today.dayOfYear(), 3));
            i += 3;
        } else if (c == u't') {
            Overwrite(f, i, Padded(today.weekNumber(), 2));
            i += 2;
        } else {
            if (c == u'g')
                f[i] = u'h';
            else if (c == u'r')
                f[i] = u'y';
            ++i;
        }
    }
    return f;
}

QString FormatDateTimeText(const QString& format, const QDateTime& when)
{
    return Formatter(format, when).run();
}

DateFormatResult FormatDateWithOffset(const QString& format, char kind, int offset, const QDateTime& now)
{
    DateFormatResult r;
    const QString rewritten = RewriteDateFormat(format, now.date());
    switch (kind) {
    // Calendar days in local time: across a change of the clocks a day is
    // 23 or 25 hours, and the wall-clock time stays where it was.
    case 'd': r.date = now.addDays(offset); break;
    case 'm': r.date = now.addMonths(offset); break;
    case 'r':
        // Beyond a few thousand years the result leaves the valid range anyway.
        r.date = std::abs(offset) > 100'000 ? QDateTime() : now.addMonths(offset * 12);
        break;
    default:
        r.date = now;
        return r;
    }
    // The date range of the classic date type the labels were designed with.
    const int year = r.date.date().year();
    if (!r.date.isValid() || year < 1 || year > 9999) {
        r.ok = false;
        return r;
    }
    r.text = FormatDateTimeText(rewritten, r.date);
    return r;
}
