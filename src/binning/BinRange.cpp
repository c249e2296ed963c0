/*
 * Decides which range is binned and into how many bins. choose() either takes the typed values as
 * they are or lets the axis scaling round the data range, and both ways then pass through
 * widenEqualEnds and the limit on the count.
 */
#include "binning/BinRange.h"

#include "axes/LinearScale.h"
#include "axes/ScaleRules.h"
#include "binning/BinFields.h"
#include "plot/ALimits.h"

#include <algorithm>
#include <cmath>

int BinRange::countMultiplier(int intervals, int valueCount)
{
    // With 2500 values the root is 50; 8 intervals give q = 6, hence a multiplier of 5 and a
    // second scaling for 40.
    const int root = int(std::sqrt(double(std::max(valueCount, 0))));
    // A failed scaling can leave no intervals at all.
    const int m = std::max(intervals, 1);
    if (m >= root)
        return 1;
    const int q = root / m;
    if (q > 100)
        return 100;
    if (q > 50)
        return 50;
    if (q > 20)
        return 20;
    if (q > 10)
        return 10;
    if (q > 5)
        return 5;
    // Here q is 1 to 5.
    return 2;
}

void BinRange::widenEqualEnds(double &minimum, double &maximum)
{
    if (minimum != maximum)
        return;
    if (maximum == 0) {
        maximum = ZeroSpan;
        return;
    }
    // Equal ends at 100 become 100 to 100.001. Near the largest double the sum is infinite, and
    // the minimum is lowered instead.
    const double raised = maximum + std::fabs(maximum) * 1e-5;
    if (std::isfinite(raised) && raised > maximum)
        maximum = raised;
    else
        minimum -= std::fabs(minimum) * 1e-5;
}

BinRange BinRange::choose(const BinFields &fields, double dataMinimum, double dataMaximum, int valueCount,
                          int previousCount)
{
    BinRange range;
    if (fields.automaticCount || fields.automaticRange) {
        ALimits limits;
        limits.minimum = dataMinimum;
        limits.maximum = dataMaximum;
        limits.intervalCount = ScaleRules::toCount(previousCount);
        if (dataMinimum == 0 && dataMaximum == 0)
            limits.maximum = ZeroSpan;
        if (fields.automaticCount) {
            (void)autoScaleLinear(limits, 0, ScaleRules::Automatic, false);
            const int intervals = limits.intervalCount;
            const int multiplier = countMultiplier(intervals, valueCount);
            if (multiplier > 1) {
                // The first scaling left its rounded ends in the limits, so the data range goes
                // back in before the second one.
                limits.minimum = dataMinimum;
                limits.maximum = dataMaximum;
                limits.intervalCount = ScaleRules::toCount(double(std::max(intervals, 1)) * multiplier);
                (void)autoScaleLinear(limits, 0, ScaleRules::ByCount, false);
            }
        } else {
            // The record holds 16 bits; any count past MaxBins ends as
            // MaxBins anyway.
            limits.intervalCount = ScaleRules::toCount(fields.count);
            (void)autoScaleLinear(limits, 0, ScaleRules::ByCount, false);
        }
        range.minimum = limits.minimum;
        range.maximum = limits.maximum;
        range.count = limits.intervalCount;
    } else {
        range.minimum = fields.minimum;
        range.maximum = fields.maximum;
        range.count = fields.count;
    }
    widenEqualEnds(range.minimum, range.maximum);
    // Cutting the count leaves the range alone, so the bins become wider.
    range.count = std::clamp(range.count, 1, MaxBins);
    return range;
}
