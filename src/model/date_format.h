#pragma once
// Dates computed by the program (printer-font texts, TrueType texts and
// barcodes with their date flag): the operator's format with the program's
// own letters, an offset in days, months or years, and the usual date
// letters with Polish month and day names.
#include <QDateTime>
#include <QString>

struct DateFormatResult {
    bool ok = true;        // false: the date could not be formatted
    QString text;
    QDateTime date;        // the date with its offset
};

// The clock the computed dates read; tests replace it (null restores the
// system clock).
QDateTime DateClockNow();
void SetDateClockForTesting(QDateTime (*clock)());

// `kind` is 'd' (days), 'm' (months) or 'r' (years); any other kind gives
// an empty text and `now`.
DateFormatResult FormatDateWithOffset(const QString& format, char kind, int offset, const QDateTime& now);

// Step 1 alone: "ppp" becomes the day of the year and "tt" the week of
// `today`, g becomes h and r becomes y; quoted text is kept.
QString RewriteDateFormat(const QString& format, const QDate& today);

// The usual date letters (d, m, y, h, n, s, z, am/pm, a/p, "/" and ":",
// quoted text) applied to `when`.
QString FormatDateTimeText(const QString& format, const QDateTime& when);
