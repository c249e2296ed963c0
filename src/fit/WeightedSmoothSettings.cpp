/*
 * Copies the smoothing fields of a fit record, forces them into ranges the smoothing loops can
 * take, and derives the window size from them.
 */
#include "fit/WeightedSmoothSettings.h"

#include "data/CurveFitSettings.h"

#include <cmath>

WeightedSmoothSettings WeightedSmoothSettings::fromRecord(const CurveFitSettings &record)
{
    WeightedSmoothSettings s;
    s.smoothingFactor = record.smoothingFactor;
    s.deltaFraction = record.smoothingDelta;
    s.robustnessIterations = record.smoothingSteps;
    return s.bounded();
}

WeightedSmoothSettings WeightedSmoothSettings::bounded() const
{
    WeightedSmoothSettings s = *this;
    // A finite factor passes unchanged, even a negative one; pointsPerLocalFit limits its effect.
    if (!std::isfinite(s.smoothingFactor))
        s.smoothingFactor = DefaultSmoothingFactor;
    if (!std::isfinite(s.deltaFraction) || s.deltaFraction < 0.0)
        s.deltaFraction = 0.0;
    s.robustnessIterations = qBound(0, s.robustnessIterations, MaxRobustnessIterations);
    return s;
}

int WeightedSmoothSettings::pointsPerLocalFit(int n) const
{
    const double f = std::isfinite(smoothingFactor) ? smoothingFactor : DefaultSmoothingFactor;
    // Bounded in double first: f n may be far beyond the range of an int.
    const double ns = std::trunc(std::fmax(std::fmin(double(n), f * n), 2.0));
    // For n = 10, a factor of 0.666 gives 6 points, 5 gives 10 and 0 gives 2.
    return n < 2 ? n : int(ns);
}
