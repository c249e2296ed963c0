/*
 * Brings an axis's limits, step and interval count into a range that can be stepped through, and
 * stores overridden working limits together with the flag bit that marks them.
 */
#include "axes/AxisLimits.h"

#include "axes/ScaleRules.h"
#include "plot/ALimits.h"

#include <cmath>

using ScaleRules::finiteValue;
using ScaleRules::kMaxIntervals;

void validateLimits(ALimits &limits)
{
    limits.minimum = finiteValue(limits.minimum);
    limits.maximum = finiteValue(limits.maximum);
    limits.majorStep = finiteValue(limits.majorStep);
    // Two finite limits can still lie further apart than a double can hold, so the difference is
    // checked again.
    const double span = finiteValue(limits.maximum - limits.minimum);
    if (limits.majorStep == 0) {
        limits.majorStep = finiteValue(span / 10);
        limits.intervalCount = 10;
        return;
    }
    // A count may also pass the cap where the span itself had to be held
    // to the largest double.
    const double count = span / limits.majorStep;
    // Limits 0 to 100 with a step of 0.01 give a count of 10000, so the step becomes 100 / 2000 =
    // 0.05.
    if (!std::isfinite(count) || count > kMaxIntervals || limits.intervalCount > kMaxIntervals) {
        limits.majorStep = finiteValue(span / kMaxIntervals);
        limits.intervalCount = kMaxIntervals;
    }
}

void setWorkingMinimum(ALimits &limits, double value)
{
    limits.workingMinimum = value;
    limits.flags = qint16(limits.flags | ScaleRules::WorkingMinOverridden);
}

void setWorkingMaximum(ALimits &limits, double value)
{
    limits.workingMaximum = value;
    limits.flags = qint16(limits.flags | ScaleRules::WorkingMaxOverridden);
}
