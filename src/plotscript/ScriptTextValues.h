#pragma once

#include <QString>
#include <QtGlobal>

// Numbers given to a plot script as texts.

// A limit text: a date or a time where the date and time recogniser sees
// one (read with its date or time code), otherwise the text's number.
double scriptLimitValue(const QString &text);

// An interval text: a time of day (by the date and time recogniser) gives
// its value and false; anything else is a whole number, at least 1, with a
// trailing time-unit word whose code goes to unit (left as it was without
// one), and gives true.
bool parseScriptInterval(const QString &text, double &value, qint16 &unit);
