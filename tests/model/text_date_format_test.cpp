#include "model/date_format.h"

#include <gtest/gtest.h>
#include <QTimeZone>
#include <ctime>

namespace {

QDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

TEST(DateFormat, FormatsOnAFixedDate)
{
    struct Case { const char* format; char kind; int offset; const char* expected; };
    // Tuesday 3 February 2026, 14:05:09
    const QDateTime now = At(2026, 2, 3, 14, 5, 9);
    const Case cases[] = {
        {"ppp/yy", 'd', 0, "034-26"},
        {"ppp/yy", 'd', 400, "034-27"},           // day of year from today, year from the offset date
        {"tt", 'd', 0, "06"},                     // ISO week of 3 February 2026
        {"d.m.rrrr", 'd', 0, "3.2.2026"},         // r is the year
        {"dd.mm.yy gg:nn:ss", 'd', 0, "03.02.26 14:05:09"},
        {"gg:mm", 'd', 0, "14:05"},               // m after an hour is the minute
        {"dddd, d mmmm yyyy", 'd', 0, "wtorek, 3 luty 2026"},
        {"ddd mmm", 'd', 0, "Wt lut"},
        {"\"ppp tt\" ppp", 'd', 0, "ppp tt 034"}, // quoted text is kept
        {"h am/pm", 'd', 0, "14 a2-03"},          // the p rule reaches into am/pm too
        {"dd.mm.yyyy", 'd', -3, "31.01.2026"},
        {"dd.mm.yyyy", 'm', 1, "03.03.2026"},
        {"dd.mm.yyyy", 'r', -1, "03.02.2025"},
        {"dd.mm.yyyy", 'x', 5, ""},               // unknown kind: empty text
        {"xp", 'd', 0, "x0"},                     // never writes past the end
        {"t", 'd', 0, "0"},
    };
    for (const auto& c : cases) {
        const DateFormatResult r = FormatDateWithOffset(QString::fromUtf8(c.format), c.kind, c.offset, now);
        EXPECT_TRUE(r.ok) << c.format;
        EXPECT_EQ(r.text, QString::fromUtf8(c.expected)) << c.format << " " << c.kind << c.offset;
    }
}

TEST(DateFormat, MonthOffsetsClampToTheEndOfTheMonth)
{
    const DateFormatResult r = FormatDateWithOffset(QStringLiteral("yyyy/mm/dd gg:nn"), 'm', 1, At(2024, 1, 31, 8, 30));
    EXPECT_EQ(r.text, QStringLiteral("2024-02-29 08:30"));
    EXPECT_EQ(r.date, At(2024, 2, 29, 8, 30));
    const DateFormatResult leap = FormatDateWithOffset(QStringLiteral("dd.mm.yyyy"), 'r', 1, At(2024, 2, 29));
    EXPECT_EQ(leap.text, QStringLiteral("28.02.2025"));
}

TEST(DateFormat, OffsetsOutsideTheCalendarFail)
{
    EXPECT_FALSE(FormatDateWithOffset(QStringLiteral("yyyy"), 'r', 9000, At(2026, 1, 1)).ok);
    EXPECT_FALSE(FormatDateWithOffset(QStringLiteral("yyyy"), 'r', 2'000'000'000, At(2026, 1, 1)).ok);
    EXPECT_FALSE(FormatDateWithOffset(QStringLiteral("yyyy"), 'd', -2'000'000'000, At(2026, 1, 1)).ok);
}

TEST(DateFormat, TwelveHourClockWithAmPm)
{
    EXPECT_EQ(FormatDateTimeText(QStringLiteral("h:nn am/pm"), At(2026, 2, 3, 0, 7)), QStringLiteral("12:07 am"));
    EXPECT_EQ(FormatDateTimeText(QStringLiteral("hh A/P"), At(2026, 2, 3, 13)), QStringLiteral("01 P"));
}

TEST(DateFormat, WeekOneContainsTheFourthOfJanuary)
{
    EXPECT_EQ(RewriteDateFormat(QStringLiteral("tt"), QDate(2026, 1, 1)), QStringLiteral("01"));
    EXPECT_EQ(RewriteDateFormat(QStringLiteral("tt"), QDate(2027, 1, 1)), QStringLiteral("53"));
    EXPECT_EQ(RewriteDateFormat(QStringLiteral("ppp"), QDate(2024, 12, 31)), QStringLiteral("366"));
}

} // namespace

namespace {

// The process's local time zone for one test; the previous one comes back
// afterwards.
class LocalZone {
public:
    explicit LocalZone(const char* zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalZone()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool m_had;
    QByteArray m_old;
};

}  // namespace

TEST(DateFormat, DayOffsetsAreCalendarDaysAcrossClockChanges)
{
    LocalZone warsaw("Europe/Warsaw");
    ASSERT_EQ(At(2026, 7, 1, 12).offsetFromUtc(), 7200) << "no Europe/Warsaw time zone data";
    ASSERT_EQ(At(2026, 1, 1, 12).offsetFromUtc(), 3600);
    struct Case { QDateTime now; char kind; int offset; const char* expected; };
    const Case cases[] = {
        // Spring: the night of 28/29 March 2026 has 23 hours.
        {At(2026, 3, 28, 23, 30), 'd', 1, "2026-03-29 23:30"},
        {At(2026, 3, 30, 0, 30), 'd', -1, "2026-03-29 00:30"},
        {At(2026, 3, 29, 0, 15), 'd', 7, "2026-04-05 00:15"},
        // Autumn: the night of 24/25 October 2026 has 25 hours.
        {At(2026, 10, 25, 0, 30), 'd', 1, "2026-10-26 00:30"},
        {At(2026, 10, 25, 23, 30), 'd', -1, "2026-10-24 23:30"},
        {At(2026, 10, 24, 23, 45), 'd', 2, "2026-10-26 23:45"},
        // Months and years are calendar steps too.
        {At(2026, 2, 28, 23, 30), 'm', 1, "2026-03-28 23:30"},
        {At(2025, 10, 25, 23, 30), 'r', 1, "2026-10-25 23:30"},
        {At(2027, 3, 28, 0, 30), 'r', -1, "2026-03-28 00:30"},
    };
    for (const Case& c : cases) {
        const DateFormatResult r =
            FormatDateWithOffset(QStringLiteral("yyyy/mm/dd hh:nn"), c.kind, c.offset, c.now);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.text.toStdString(), c.expected) << c.now.toString(Qt::ISODate).toStdString() << " "
                                                         << c.kind << c.offset;
    }
}
