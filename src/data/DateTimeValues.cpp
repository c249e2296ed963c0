/*
 * Turns counts of seconds into calendar fields and back by way of whole days: a count is split
 * into days since the epoch and seconds of the day, and QDate does the calendar work. Typed fields
 * are brought into range by normalizeDateParts, after which datePartsToSeconds still decides
 * whether the day exists. Steps by months and by years both run through addMonths, which counts in
 * months so that the varying month lengths matter only for the final day.
 */
#include "data/DateTimeValues.h"

#include "core/AppServices.h"
#include "core/TextSyntaxChars.h"

#include <QDate>
#include <QTime>

#include <algorithm>

namespace {

constexpr qint64 kSecondsPerDay = 86400;

// C++ division rounds toward zero, but times before the epoch need rounding down: -1 second must
// be day -1 with 86399 seconds, which is 23:59:59 on 1903-12-31. Correct for a positive b only.
qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

const QDate &epochDate()
{
    static const QDate date(kFirstDateYear, 1, 1);
    return date;
}

DateParts partsOf(const QDate &date, const QTime &time)
{
    DateParts p;
    date.getDate(&p.year, &p.month, &p.day);
    p.hour = time.hour();
    p.minute = time.minute();
    p.second = time.second();
    p.dayOfWeek = date.dayOfWeek();
    return p;
}

DateParts epochParts()
{
    return partsOf(epochDate(), QTime(0, 0, 0));
}

// Qt's calendar has no year 0: the year before 1 is -1.
qint64 astronomicalYear(qint64 year)
{
    return year < 0 ? year + 1 : year;
}

qint64 calendarYear(qint64 astronomical)
{
    return astronomical <= 0 ? astronomical - 1 : astronomical;
}

DateParts addMonths(const DateParts &parts, qint64 months)
{
    if (parts.year < kFirstDateYear || parts.month < 1 || parts.month > 12)
        return epochParts();
    if (!QDate::isValid(parts.year, parts.month, parts.day))
        return epochParts();
    // Counted in 64 bits so that no count can overflow; the target is held
    // to the years the calendar reaches in either direction.
    const qint64 lastIndex = qint64(kLastDateYear) * 12 + 11;
    // Year 1 - 290,000,000 in the count with a year 0 is calendar year -290,000,000, so this is
    // January of that year.
    const qint64 firstIndex = (1 - qint64(kLastDateYear)) * 12;
    qint64 index = astronomicalYear(parts.year) * 12 + (parts.month - 1) + months;
    index = std::clamp(index, firstIndex, lastIndex);
    const int year = int(calendarYear(floorDiv(index, 12)));
    // Taking the remainder from the floored year keeps the month in 1 to 12. January 1904 less one
    // month is index 22847: year 1903, remainder 11, month 12.
    const int month = int(index - floorDiv(index, 12) * 12) + 1;
    // January 31 plus one month becomes February 28 or 29. The original day is not kept, so
    // stepping back does not return to the 31st.
    const int day = std::min(parts.day, QDate(year, month, 1).daysInMonth());
    QTime time(parts.hour, parts.minute, parts.second);
    if (!time.isValid())
        time = QTime(0, 0, 0);
    return partsOf(QDate(year, month, day), time);
}

} // namespace

bool DateParts::operator==(const DateParts &o) const
{
    // The day of week takes part, so normalised parts, where it is 0, differ from parts of the
    // same moment made by secondsToDateParts.
    return year == o.year && month == o.month && day == o.day && hour == o.hour && minute == o.minute
        && second == o.second && dayOfWeek == o.dayOfWeek;
}

QDateTime dateTimeEpoch()
{
    static const QDateTime epoch(epochDate(), QTime(0, 0, 0), Qt::UTC);
    return epoch;
}

qint64 lastDateSeconds()
{
    // The difference reaches the start of December 31; one more day less one second gives
    // 23:59:59.
    static const qint64 last =
        (QDate(kLastDateYear, 12, 31).toJulianDay() - epochDate().toJulianDay() + 1) * kSecondsPerDay - 1;
    return last;
}

DateParts secondsToDateParts(qint64 seconds)
{
    const qint64 limit = lastDateSeconds();
    seconds = std::clamp(seconds, -limit, limit);
    const qint64 days = floorDiv(seconds, kSecondsPerDay);
    // Because the days are rounded down, this lies in 0 to 86399 for negative counts too, and
    // addSecs cannot wrap past midnight.
    const int ofDay = int(seconds - days * kSecondsPerDay);
    return partsOf(epochDate().addDays(days), QTime(0, 0, 0).addSecs(ofDay));
}

DateParts datePartsFromDateTime(const QDateTime &dateTime)
{
    return partsOf(dateTime.date(), dateTime.time());
}

qint64 datePartsToSeconds(const DateParts &parts)
{
    if (parts.year < kFirstDateYear || parts.month < 1 || parts.month > 12)
        return 0;
    if (!QDate::isValid(parts.year, parts.month, parts.day))
        return 0;
    const qint64 days = QDate(parts.year, parts.month, parts.day).toJulianDay() - epochDate().toJulianDay();
    qint64 ofDay = 0;
    if (QTime::isValid(parts.hour, parts.minute, parts.second))
        ofDay = parts.hour * 3600 + parts.minute * 60 + parts.second;
    return days * kSecondsPerDay + ofDay;
}

void normalizeDateParts(DateParts &parts, int &flags)
{
    // In 64 bits: a huge month must not overflow the year it carries into.
    qint64 year = parts.year;
    // A month below 1 becomes January without borrowing from the year. Above 12, subtracting 1
    // first keeps December in its year: 24 adds one year and gives month 12, 14 adds one year and
    // gives month 2.
    if (parts.month < 1) {
        parts.month = 1;
    } else if (parts.month > 12) {
        year += (parts.month - 1) / 12;
        parts.month = (parts.month - 1) % 12 + 1;
    }
    parts.dayOfWeek = 0;
    // The order matters: with two-digit years on, 39 becomes 2039 and 40 falls through to 1940.
    // With them off, 3 becomes 1903 and is then raised to 1904, with the flag set.
    if (textSyntaxChars()->twoDigitYears && year < 40)
        year += 2000;
    if (year < 100)
        year += 1900;
    if (year < kFirstDateYear) {
        year = kFirstDateYear;
        // Bits are only added, never cleared, so the caller has to set flags to a starting value.
        flags |= YearRaisedToFirst;
    } else if (year > kLastDateYear) {
        year = kLastDateYear;
        flags |= YearLoweredToLast;
    }
    parts.year = qint32(year);
    parts.hour = std::max(parts.hour, 0);
    parts.minute = std::max(parts.minute, 0);
    parts.second = std::max(parts.second, 0);
}

DateParts addMonthsToDateParts(const DateParts &parts, int count, qint16 add)
{
    // Widened before the sign changes, since the smallest int has no positive counterpart.
    return addMonths(parts, add ? qint64(count) : -qint64(count));
}

DateParts addYearsToDateParts(const DateParts &parts, int count, qint16 add)
{
    return addMonths(parts, (add ? qint64(count) : -qint64(count)) * 12);
}
