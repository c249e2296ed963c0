#pragma once

#include <QtGlobal>

#include <cmath>

// The rules every axis-scaling routine shares.
namespace ScaleRules {

// The largest value the scaling uses; it stands in for every non-finite one.
constexpr double kLargest = 1.79e308;
// No axis gets more major intervals than this.
constexpr int kMaxIntervals = 2000;

// Bits of the scaling flags (the caller's flags ORed with the limits' own).
enum ScaleFlag : int {
    MinFixed = 0x01,
    MaxFixed = 0x02,
    ZeroFloor = 0x10,     // an axis over data at or above 0 does not go below 0
    PositiveFloor = 0x80  // an axis over positive data does not reach 0
};

// Bits of the limits' flag word beyond the two fixed bits.
enum LimitsFlag : int {
    WorkingMinOverridden = 0x20,
    WorkingMaxOverridden = 0x40
};

// How the major step is chosen.
enum TickMode : int {
    ByCount = 0,  // the limits' interval count is the requested count
    Automatic = 1,
    ByStep = 2    // the limits' step is the requested step
};

// Non-finite values become the largest value, of their sign: a computed
// limit that overflowed downwards must stay below the data. NaN counts as
// the largest positive value.
inline double finiteValue(double v)
{
    if (std::isfinite(v))
        return v;
    return v < 0 ? -kLargest : kLargest;
}

// Equal within a relative 1e-12; 0 equals only 0.
inline bool nearlyEqual(double a, double b)
{
    return std::min(std::fabs(a), std::fabs(b)) >= 1e12 * std::fabs(a - b);
}

// The multiple of s below v; a value on a multiple goes one multiple lower,
// so data lying on a tick get a step of margin.
inline double roundDownTo(double v, double s)
{
    return finiteValue(std::floor(v / s - 1e-5) * s);
}

// The multiple of s above v; a value on a multiple goes one multiple higher.
inline double roundUpTo(double v, double s)
{
    return finiteValue(std::floor(v / s + 1.00001) * s);
}

// The whole steps of s in a span, as a double: it may be far beyond any int.
inline double stepCount(double span, double s)
{
    return std::trunc(span / s + 1e-5);
}

// A step the scaling can divide by and count with.
inline bool usableStep(double s)
{
    return std::isfinite(s) && s != 0;
}

// A count held to the int16 range (NaN counts as 0).
inline qint16 toCount(double c)
{
    if (!(c == c))
        return 0;
    return qint16(std::trunc(std::max(-32768.0, std::min(32767.0, c))));
}

inline int tickModeOf(int mode)
{
    return (mode == ByCount || mode == ByStep) ? mode : Automatic;
}

} // namespace ScaleRules
