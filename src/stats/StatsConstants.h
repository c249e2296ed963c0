#pragma once

#include <QtGlobal>

// The numerical library reports every failure as an error word plus a value,
// never by throwing: these are the values that stand in for infinities and
// undefined results, as the rest of the program stores them.

// Undefined, or +infinity: the missing-value number of the program (the
// double nearest 1.79e308, not the largest double).
constexpr double kStatMissing = 1.79e308;
// -infinity, and the logarithm of a zero probability.
constexpr double kStatMinusInfinity = -1.79e308;
// What the gamma function and its Stirling correction give on underflow.
constexpr double kGammaUnderflow = 2.3e-308;

// The error word belongs to the caller, who clears it before the call; a
// kernel only ever sets it. A null pointer means the caller does not care.
inline void raiseStatError(quint16 *err)
{
    if (err)
        *err = 1;
}
