#pragma once

#include <QString>
#include <QtGlobal>

// Numbers given to a plot script as texts.

// A limit text: a date or a time where the date and time recogniser sees
// one (read with its date or time code), otherwise the text's number.
double scriptLimitValue(const QString &text);
