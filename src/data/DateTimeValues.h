#pragma once

#include <QDateTime>
#include <QtGlobal>

// Dates and elapsed times are double counts of seconds since
// 1904-01-01 00:00:00 UTC. The calendar is Qt's proleptic Gregorian one,
// always in UTC, so no time zone or daylight saving ever applies.

// A date and time split into its calendar fields.
struct DateParts
{
    qint32 year = 1904;
    qint32 month = 1;     // 1 to 12
    qint32 day = 1;       // 1 to 31
    qint32 hour = 0;
    qint32 minute = 0;
    qint32 second = 0;
    qint32 dayOfWeek = 0; // 1 Monday to 7 Sunday; 0 once normalised

    bool operator==(const DateParts &other) const;
    bool operator!=(const DateParts &other) const { return !(*this == other); }
};

// The flags normalizeDateParts reports.
enum DateClampFlag {
    YearRaisedToFirst = 1,  // the year was below 1904
    YearLoweredToLast = 2   // the year was above 290,000,000
};

// Parsed years are held to these limits.
constexpr qint32 kFirstDateYear = 1904;
constexpr qint32 kLastDateYear = 290000000;

// 1904-01-01 00:00:00 UTC.
QDateTime dateTimeEpoch();

// The seconds from the epoch to the last second of kLastDateYear. Values
// beyond it (the missing-value stand-ins among them) are shown as that
// moment; it also keeps every count inside the range of Qt's calendar.
qint64 lastDateSeconds();

// The parts of the epoch plus the seconds, day of week included. Counts
// beyond +-lastDateSeconds() are held to it.
DateParts secondsToDateParts(qint64 seconds);
// The parts of a date and time as it stands, day of week included.
DateParts datePartsFromDateTime(const QDateTime &dateTime);
// The seconds from the epoch to the parts read as a UTC date and time.
// 0 when the year is below 1904, the month is outside 1 to 12 or the day is
// not in the month; a time of day that is not valid counts as 00:00:00.
qint64 datePartsToSeconds(const DateParts &parts);

// Brings typed parts into range: months carry into the year, two-digit
// years (when the text syntax asks for it) and years below 100 get their
// century, years are held to the limits (setting DateClampFlag bits in
// flags), negative times of day become 0 and the day of week becomes 0.
// The day is left for datePartsToSeconds to judge.
void normalizeDateParts(DateParts &parts, int &flags);

// The parts moved by count months (years) forward when add is nonzero,
// else backward; a day beyond the end of the target month becomes its last
// day. Parts with a year below 1904, a month outside 1 to 12 or a day not
// in the month give the parts of the epoch.
DateParts addMonthsToDateParts(const DateParts &parts, int count, qint16 add);
DateParts addYearsToDateParts(const DateParts &parts, int count, qint16 add);
