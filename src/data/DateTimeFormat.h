#pragma once

#include <QString>

// Dates and elapsed times are double counts of seconds since
// 1904-01-01 00:00:00 UTC (see DateTimeValues.h), written and read by a
// date code or a time code.
//
// Date codes: 0 month/day/y, 1 m/d/y, 2 d-month-y, 3 d-m-y, 4 to 7 the same
// with H:M:S, 8 y/m/d, 9 y/month/d, 10 y-month-d, 11 to 13 the same with
// H:M:S; 14 and 15 (month, month/day) are not written or read here.
// Time codes: 0 D:H:M:S.S, 1 H:M:S.S, 2 M:S.S, 3 S.S, 4 D, 5 D:H, 6 D:H:M,
// 7 H, 8 H:M, 9 M; 30 days with decimals and the word "day" or "days".

// The date-and-time code of a date-only code (0 to 4, 1 to 5, 2 to 6, 3 to
// 7, 8 to 11, 9 to 12, 10 to 13); any other code unchanged.
int dateFormatWithTime(int dateCode);

// The date text of a value by date code. partsCount chooses how much is
// written: below 3 the first component, 3 or 4 the first two, 5 or more
// the whole date, 6 or more the time of day as well (when the code has
// one). A negative value is written as the epoch, a value beyond the last
// date as that date.
QString formatDateValue(double seconds, int partsCount, int dateCode, bool twoDigitYear);

// The elapsed-time text of a value by time code with fractionDigits
// digits of a second (codes 0 to 3) or of a day (code 30); the codes that
// end in a larger unit round their last field.
QString formatTimeValue(double seconds, int fractionDigits, int timeCode);

// Seconds since the epoch of a date text read by date code: the order of
// day, month and year comes from the code, month names are understood in
// any place, years are held to 1904 to 290,000,000, and a time of day may
// follow (hour, minute, second, AM or PM). A text that is no date reads
// as 0.
double parseDateText(QString text, int dateCode);

// Seconds of an elapsed-time text. The fields are aligned to the right:
// the last one is in the code's last unit (seconds for codes 0 to 3 and
// 30, days for 4, hours for 5 and 7, minutes for 6, 8 and 9) and each one
// before it in the next larger unit, so 1:30 is 90 seconds under code 1.
// Code 30 reads a count of days unless the text says "second".
double parseTimeText(QString text, int timeCode);
