#pragma once

#include <QString>

// Tells from a pasted or imported text what kind of value it holds, which
// decides the type of a column built from such texts.

// Replaces the text by its pattern: digit runs become "y" (four digits) or
// "#", month names "m", exponent letters "e", a lone d or D "d", the
// decimal point and the group separator ".", signs, slashes, time
// separators and the currency character stay and white space goes. At any
// other character the pattern gets an "a" and ends there, and the result
// is true: the text is no number, date or time.
// "Jan 5, 2023" gives "m#.y", "1/2/2023 10:30" "#/#/y#:#".
bool datePatternOf(QString &text);

// The type the text suggests: 1 text, 2 a date or time (code is then its
// date code, or its time code when isTime is set), or the type of numbers,
// 0 when new columns are float columns, else 3 (3 also for numbers written
// with a d exponent). A date written with slashes reads month first and
// one with dashes day first, unless the date order is year first.
int recognizeDateText(QString text, int &code, bool &isTime);
