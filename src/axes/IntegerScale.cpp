#include "axes/IntegerScale.h"

#include "core/AppServices.h"
#include "axes/AxisLimits.h"
#include "axes/NiceSteps.h"
#include "axes/ScaleRules.h"
#include "plot/ALimits.h"

#include <algorithm>
#include <cmath>

using namespace ScaleRules;

namespace {

bool divides(double divisor, double value)
{
    return std::fmod(value, divisor) == 0;
}

// The first of from, from - 1, ..., to that divides value; 0 when none does.
double firstDivisor(double value, int from, int to)
{
    for (int d = from; d >= to; --d) {
        if (divides(d, value))
            return d;
    }
    return 0;
}

// Whole-number quotient of two non-negative whole numbers held as doubles.
double wholeQuotient(double a, double b)
{
    return std::floor(a / b);
}

void scaleBothFixed(ALimits &limits, double lo, double hi, int mode)
{
    const double span = hi - lo;
    if (mode == ByCount) {
        const double n = std::max<double>(1, limits.intervalCount);
        limits.majorStep = span / n;
        limits.intervalCount = toCount(n);
    } else if (mode == ByStep) {
        const double s = std::fabs(finiteValue(limits.majorStep));
        if (s == 0) {
            limits.majorStep = 1.0;
            limits.intervalCount = toCount(std::trunc(span));
        } else {
            double r = span / s;
            if (!(r <= kMaxIntervals)) {
                limits.majorStep = span / kMaxIntervals;
                r = kMaxIntervals;
            } else {
                limits.majorStep = s;
            }
            limits.intervalCount = toCount(r);
        }
    } else {
        const double u = std::trunc(span);
        double count = firstDivisor(u, 20, 4);
        if (count == 0)
            count = u;
        limits.majorStep = span / count;
        limits.intervalCount = toCount(count);
    }
    limits.minimum = lo;
    limits.maximum = hi;
}

} // namespace

bool autoScaleInteger(ALimits &limits, int flags, int tickMode, bool originAutomatic)
{
    const int mode = tickModeOf(tickMode);
    const int f = flags | limits.flags;
    const bool minFixed = f & MinFixed;
    const bool maxFixed = f & MaxFixed;
    limits.minimum = finiteValue(limits.minimum);
    limits.maximum = finiteValue(limits.maximum);
    double lo = limits.minimum;
    double hi = limits.maximum;
    if (originAutomatic)
        limits.anchor = 0;
    if (lo > hi) {
        showMessage(98);
        return true;
    }
    if (nearlyEqual(lo, hi)) {
        if (lo == 0) {
            showMessage(99);
            return true;
        }
        hi = lo + 1;
        lo = lo - 1;
    }

    if (minFixed && maxFixed) {
        scaleBothFixed(limits, lo, hi, mode);
        validateLimits(limits);
        return false;
    }

    double low = std::trunc(lo) - (minFixed ? 0 : 1);
    double high = std::trunc(hi) + (maxFixed ? 0 : 1);
    double step = 0;
    double count = 0;
    if (mode == ByCount) {
        const double n = std::max<double>(1, limits.intervalCount);
        const double span = high - low;
        if (n <= span) {
            const double k = std::ceil(span / n);
            if (maxFixed)
                low = high - k * n;
            else
                high = low + k * n;
        } else {
            // Fewer positions than intervals: fractional steps, the nine
            // candidates of linear scaling.
            bool found = false;
            double best = 0, bestEnd = 0, range = 0;
            double a = niceStep10(span / n) / 10;
            for (int i = 0; i < 9 && usableStep(a); ++i) {
                const double c = maxFixed ? std::trunc(high - n * a) : std::trunc(n * a + low);
                range = maxFixed ? high - c : c - low;
                const bool acceptable = maxFixed ? c <= lo : c >= hi;
                if (acceptable) {
                    const double tightness = wholeQuotient(range, span);
                    if (!found || tightness <= best) {
                        best = tightness;
                        bestEnd = c;
                        found = true;
                    }
                }
                a = niceStep10(1.1 * a);
            }
            if (!found) {
                const double d = niceStep10(range / n);
                if (usableStep(d)) {
                    if (maxFixed)
                        bestEnd = std::trunc(high - std::floor((high - lo) / d + 1.00001) * d);
                    else
                        bestEnd = std::trunc(low + std::floor((hi - low) / d + 1.00001) * d);
                } else {
                    bestEnd = maxFixed ? low : high;
                }
            }
            if (maxFixed)
                low = bestEnd;
            else
                high = bestEnd;
        }
        step = (high - low) / n;
        count = n;
    } else if (mode == ByStep) {
        double s = std::fabs(finiteValue(limits.majorStep));
        if (s == 0)
            s = 1.0;
        limits.majorStep = s;
        if (maxFixed)
            low = std::trunc(high - std::floor((high - lo) / s + 1.00001) * s);
        else
            high = std::trunc(low + std::floor((hi - low) / s + 1.00001) * s);
        low = finiteValue(low);
        high = finiteValue(high);
        double r = (high - low) / s;
        step = s;
        if (!(r <= kMaxIntervals)) {
            step = (high - low) / kMaxIntervals;
            r = kMaxIntervals;
        }
        count = std::trunc(r);
    } else {
        const double span = high - low;
        count = firstDivisor(span, 20, 5);
        if (count == 0 && span > 4) {
            // No tidy divisor: grow the free end to the nearest length that
            // 10 to 20 intervals of a whole step divide.
            double bestEnd = 0;
            for (int i = 10; i <= 20; ++i) {
                const double k = std::ceil(span / i);
                const double c = maxFixed ? high - k * i : low + k * i;
                const bool better = count == 0 || (maxFixed ? c >= bestEnd : c <= bestEnd);
                if (better) {
                    bestEnd = c;
                    count = i;
                }
            }
            if (maxFixed)
                low = bestEnd;
            else
                high = bestEnd;
        } else if (count == 0) {
            count = span;
        }
        step = (high - low) / count;
    }
    limits.minimum = low;
    limits.maximum = high;
    limits.majorStep = step;
    limits.intervalCount = toCount(count);
    validateLimits(limits);
    return false;
}
