#pragma once

#include <QtGlobal>

#include <cmath>
#include <limits>

// Script numbers are doubles, and any of them may be huge or infinite. A
// number stored as a whole number is truncated toward zero and saturated
// to the target's range here, never cast as it stands; NaN gives 0.
template <typename Int>
Int scriptWholeNumber(double value)
{
    if (std::isnan(value))
        return 0;
    const double t = std::trunc(value);
    constexpr double low = double(std::numeric_limits<Int>::min());
    constexpr double high = double(std::numeric_limits<Int>::max());
    if (t <= low)
        return std::numeric_limits<Int>::min();
    if (t >= high)
        return std::numeric_limits<Int>::max();
    return Int(t);
}

inline int scriptInt(double value)
{
    return scriptWholeNumber<int>(value);
}

inline qint16 scriptInt16(double value)
{
    return scriptWholeNumber<qint16>(value);
}

// The number limited to low..high first, then truncated toward zero.
inline int scriptClampedInt(double value, int low, int high)
{
    const int n = scriptInt(value);
    return n < low ? low : (n > high ? high : n);
}
