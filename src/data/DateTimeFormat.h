#pragma once

#include <QString>

// Dates and elapsed times are double counts of seconds since
// 1904-01-01 00:00:00 UTC. These are the calls the number formatter makes
// for date/time columns and labels.

// The date text of a value by date code; partsCount chooses how many
// components are written (10 writes everything the code has).
QString formatDateValue(double seconds, int partsCount, int dateCode, bool twoDigitYear);

// The elapsed-time text of a value by time code with fractionDigits
// digits of a second.
QString formatTimeValue(double seconds, int fractionDigits, int timeCode);

// Seconds since the epoch of a date text written by dateCode.
double parseDateText(QString text, int dateCode);

// Seconds of an elapsed-time text written by timeCode.
double parseTimeText(QString text, int timeCode);
