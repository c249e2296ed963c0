#pragma once

#include <QtGlobal>

// The values of a filled series: the first value, then each next value
// from the one before (increment + value, or increment + multiplier *
// value when the multiplier is not 1), stopping at the final value when
// useFinalValue is 1.
struct SeriesParameters
{
    double initialValue = 1.0;
    double increment = 1.0;
    double multiplier = 1.0;
    double finalValue = 10.0;
    qint16 useFinalValue = 0;
};
