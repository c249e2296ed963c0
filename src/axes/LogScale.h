#pragma once

#include <QtGlobal>

// Rounds the range of a logarithmic axis out to whole powers of its base
// (10, e or 2) and sets count to the number of powers between them. A
// range that is one value is widened upwards first. Values at or below 0,
// which have no logarithm, count as the smallest power the axis can show.
void roundLimitsLog10(double &minimum, double &maximum, qint16 &count);
void roundLimitsLn(double &minimum, double &maximum, qint16 &count);
void roundLimitsLog2(double &minimum, double &maximum, qint16 &count);
