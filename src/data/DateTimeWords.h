#pragma once

#include <QString>
#include <QtGlobal>

// The words and digit runs that date and time texts are read with. Month
// names and unit words come from the text syntax characters, so they follow
// the program's texts.

// 1 to 12 for the month name found at position (compared regardless of
// case), with its length in length; 0 when none is there.
int matchMonthName(const QString &text, int position, int &length);

// Skips non-digits from position, then reads the run of digits as an
// unsigned 32-bit number and leaves position after the run; count is the
// number of digits read (0, with 0 returned, when none remains). A run
// too large for 32 bits reads as the largest value.
quint32 readUnsignedDigits(const QString &text, int &position, int &count);

// Unit codes of durations: 0 seconds, 1 minutes, 2 hours, 3 days, 4 weeks,
// 5 months, 6 years.
// The unit code of the first unit word (singular and plural of each unit,
// then "sec" and "min") that the text spells, regardless of case, from
// position on; -1 when none does.
int matchTimeUnitWord(const QString &text, int position);
// Cuts a trailing unit word off the text: "5 days" leaves "5 " with unit 3,
// "5days" leaves "5". A last word that is no unit word is cut as well, and
// unit is then left as it was.
void takeTimeUnitSuffix(QString &text, qint16 &unit);
// Appends a space and the unit's word, plural when plural is 1. A unit
// code outside 0 to 6 appends nothing.
void appendTimeUnitWord(QString &text, int unit, int plural);
