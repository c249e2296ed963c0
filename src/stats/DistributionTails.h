#pragma once

#include "stats/StatsConstants.h"

#include <QtGlobal>

#include <cmath>

// The tail and log conventions shared by every distribution kernel: lower
// nonzero means P[X <= x], zero P[X > x]; log nonzero means probabilities are
// natural logarithms, with -1.79e308 for the logarithm of 0.

// What a distribution function gives at or below the lower end of its support.
inline double lowerEndValue(qint16 lower, qint16 log)
{
    if (lower)
        return log ? kStatMinusInfinity : 0.0;
    return log ? 0.0 : 1.0;
}

// What it gives at or above the upper end.
inline double upperEndValue(qint16 lower, qint16 log)
{
    return lowerEndValue(!lower, log);
}

// A quantile's probability outside its range: p < 0 or p > 1, or with log p > 0.
inline bool probabilityOutOfRange(double p, qint16 log)
{
    return log ? p > 0.0 : (p < 0.0 || p > 1.0);
}

// The lower-tail, non-log probability of a quantile's p.
inline double lowerTailProbability(double p, qint16 lower, qint16 log)
{
    if (log)
        return lower ? std::exp(p) : -std::expm1(p);
    return lower ? p : 0.5 - p + 0.5;
}

// The upper-tail, non-log probability of a quantile's p, without the loss of
// digits of 1 - p_ when p was given as that tail.
inline double upperTailProbability(double p, qint16 lower, qint16 log)
{
    if (log)
        return lower ? -std::expm1(p) : std::exp(p);
    return lower ? 0.5 - p + 0.5 : p;
}

// A probability p in the requested form: p itself or its logarithm.
inline double probabilityResult(double p, qint16 log)
{
    if (!log)
        return p;
    return p > 0.0 ? std::log(p) : kStatMinusInfinity;
}

// A logarithm that came out as -infinity is stored as -1.79e308.
inline double finiteLog(double logValue)
{
    return logValue < kStatMinusInfinity ? kStatMinusInfinity : logValue;
}

// A lower-tail probability p given in the requested tail and form.
inline double lowerTailResult(double p, qint16 lower, qint16 log)
{
    if (!log)
        return lower ? p : 0.5 - p + 0.5;
    if (lower)
        return p > 0.0 ? std::log(p) : kStatMinusInfinity;
    return p < 1.0 ? std::log1p(-p) : kStatMinusInfinity;
}
