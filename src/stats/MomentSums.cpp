/*
 * Turns the two-pass sums into mean and variance, taking the exact answer first when all values
 * are equal.
 */
#include "stats/MomentSums.h"

#include "stats/StatsConstants.h"

#include <cmath>

double MomentSums::mean() const
{
    if (allEqual())
        return m_first;
    return std::isfinite(m_provisionalMean) ? m_provisionalMean : kStatMissing;
}

double MomentSums::variance() const
{
    if (allEqual())
        return 0.0;
    // A single value gives 0 / 0, a NaN, and so ends as 1.79e308.
    const double v = (m_squares - m_deviations * m_deviations / m_count) / (m_count - 1);
    return std::isfinite(v) ? v : kStatMissing;
}

double MomentSums::centredSquares() const
{
    if (allEqual())
        return 0.0;
    return m_squares - m_deviations * m_deviations / m_count;
}
