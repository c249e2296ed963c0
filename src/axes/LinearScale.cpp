#include "axes/LinearScale.h"

#include "core/AppServices.h"
#include "axes/AxisLimits.h"
#include "axes/NiceSteps.h"
#include "axes/ScaleRules.h"
#include "plot/ALimits.h"

#include <algorithm>
#include <cmath>

using namespace ScaleRules;

namespace {

// A candidate scaling: limits, step, interval count and how loosely the
// limits fit the data (the smaller the better).
struct Candidate
{
    double low = 0;
    double high = 0;
    double step = 0;
    double count = 0;
    double ratio = 1e30;
};

struct Extent
{
    double g = 0;  // data minimum, widened when degenerate
    double h = 0;  // data maximum, widened when degenerate
    double t = 0;  // h - g, never 0
    int flags = 0;

    bool minFixed() const { return flags & MinFixed; }
    bool maxFixed() const { return flags & MaxFixed; }

    // The floors keep an axis over data at or above 0 from going below 0
    // (or, with the positive floor, from reaching 0).
    double floored(double low) const
    {
        if ((flags & ZeroFloor) && low < 0 && g >= 0)
            low = 0;
        if ((flags & PositiveFloor) && low <= 0 && g > 0)
            low = g;
        return low;
    }

    // The lower limit for a step: the data minimum when it is fixed, else
    // the multiple of the step below it.
    double lowFor(double s) const
    {
        return floored(minFixed() ? g : roundDownTo(g, s));
    }
};

// A range that is one value (within 1e-12) is widened: by 0.001 either way
// at 0, else by a tenth away from 0. A span that still rounds to 0 gets two
// tiny factors; false when even they leave it 0.
bool widenDegenerate(double lo, double hi, Extent &e)
{
    e.g = lo;
    e.h = hi;
    if (nearlyEqual(lo, hi)) {
        if (lo == 0) {
            e.g = lo - 0.001;
            e.h = hi + 0.001;
        } else if (lo < 0) {
            e.g = finiteValue(1.1 * lo);
        } else {
            e.h = finiteValue(1.1 * hi);
        }
    }
    e.t = finiteValue(e.h - e.g);
    for (double factor : {1.00001, 1.0000000001}) {
        if (e.t != 0)
            break;
        if (e.g < 0)
            e.g = finiteValue(e.g * factor);
        else
            e.h = finiteValue(e.h * factor);
        e.t = finiteValue(e.h - e.g);
    }
    return e.t != 0;
}

// Both limits fixed, automatic step: the nice step whose whole steps fill
// the span best, searching from 2 intervals up until 9 are reached; a tie
// goes to the later (smaller) step.
Candidate fillFixedSpan(double t, double (*nice)(double), Candidate best)
{
    for (int k = 2; k <= kMaxIntervals; ++k) {
        const double s = nice(t / k);
        if (!usableStep(s))
            break;
        const double n = stepCount(t, s);
        if (!(n < 9))
            break;
        if (n < 1)
            continue;
        const double ratio = t / (n * s);
        if (ratio <= best.ratio) {
            best.step = s;
            best.count = n;
            best.ratio = ratio;
        }
    }
    return best;
}

void scaleBothFixed(ALimits &limits, const Extent &e, int mode)
{
    const double t = e.t;
    if (mode == ByCount) {
        const double n = std::max<double>(1, limits.intervalCount);
        limits.majorStep = t / n;
        limits.intervalCount = toCount(n);
    } else if (mode == ByStep) {
        const double s = std::fabs(finiteValue(limits.majorStep));
        if (s == 0) {
            limits.majorStep = t / 10;
            limits.intervalCount = 10;
        } else {
            double r = t / s;
            if (!(r <= kMaxIntervals)) {
                limits.majorStep = t / kMaxIntervals;
                r = kMaxIntervals;
            } else {
                limits.majorStep = s;
            }
            limits.intervalCount = toCount(r);
        }
    } else {
        Candidate start;
        start.step = t / 4;
        start.count = 4;
        const Candidate a = fillFixedSpan(t, niceStep10, start);
        Candidate chosen = a;
        if (!(a.ratio == 1 && a.count >= 3)) {
            const Candidate b = fillFixedSpan(t, niceStep10Fine, a);
            if (b.ratio < a.ratio)
                chosen = b;
        }
        limits.majorStep = chosen.step;
        limits.intervalCount = toCount(chosen.count);
    }
    limits.minimum = e.g;
    limits.maximum = e.h;
}

// By count, at most one limit fixed: nine candidate steps from a tenth of
// the plain nice step upwards; the one whose n steps enclose the data most
// tightly wins.
Candidate scaleByCount(const Extent &e, double n)
{
    const double g = e.g, h = e.h, t = e.t;
    Candidate best;
    bool found = false;
    double a = niceStep10(t / n) / 10;
    for (int i = 0; i < 9 && usableStep(a); ++i) {
        double low, high;
        bool acceptable;
        if (e.maxFixed()) {
            high = h;
            low = finiteValue(h - n * a);
            if ((e.flags & ZeroFloor) && low < 0 && g >= 0) {
                // n steps from 0 must end at the fixed maximum, so the
                // step is the maximum's n-th part (not the data span's).
                a = h / n;
                low = 0;
            }
            if ((e.flags & PositiveFloor) && low <= 0 && g > 0) {
                a = t / n;
                low = g;
            }
            acceptable = low <= g;
        } else {
            low = e.lowFor(a);
            high = finiteValue(low + n * a);
            acceptable = high >= h;
        }
        if (acceptable) {
            const double ratio = (high - low) / t;
            if (!found || ratio <= best.ratio) {
                best = {low, high, a, n, ratio};
                found = true;
            }
        }
        a = niceStep10(1.1 * a);
    }
    if (found)
        return best;

    const double d = niceStep10(t / n);
    if (!usableStep(d))
        return {g, h, t / n, n, 0};
    if (e.maxFixed()) {
        best.high = h;
        best.low = e.floored(finiteValue(h - std::floor(t / d + 1.00001) * d));
    } else {
        best.low = e.lowFor(d);
        best.high = finiteValue(best.low + std::floor((h - best.low) / d + 1.00001) * d);
    }
    best.step = d;
    best.count = n;
    return best;
}

// By step, at most one limit fixed: the free ends go to the multiples of
// the step beyond the data.
Candidate scaleByStep(const Extent &e, double s)
{
    if (s == 0)
        s = e.t / 10;
    if (!usableStep(s))
        return {e.g, e.h, e.t, 1, 0};
    Candidate c;
    c.low = e.lowFor(s);
    c.high = e.maxFixed() ? e.h : finiteValue(c.low + std::floor((e.h - c.low) / s + 1.00001) * s);
    const double count = stepCount(c.high - c.low, s);
    if (count <= kMaxIntervals) {
        c.step = s;
        c.count = count;
    } else {
        c.step = finiteValue((c.high - c.low) / kMaxIntervals);
        c.count = kMaxIntervals;
    }
    return c;
}

// Automatic, at most one limit fixed: from 2 intervals up until 9 are
// reached, the nice step whose rounded limits enclose the data most
// tightly; a tie goes to the later (smaller) step.
Candidate scaleAutomatic(const Extent &e, double entryLow, double entryHigh)
{
    Candidate best{entryLow, entryHigh, 1.0, 1, 1e30};
    for (int k = 2; k <= kMaxIntervals; ++k) {
        const double s = niceStep10(e.t / k);
        if (!usableStep(s))
            break;
        const double low = e.lowFor(s);
        const double high = e.maxFixed() ? e.h : roundUpTo(e.h, s);
        const double n = stepCount(high - low, s);
        if (!(n < 9))
            break;
        if (n < 1)
            continue;
        const double ratio = (high - low) / e.t;
        if (ratio <= best.ratio)
            best = {low, high, s, n, ratio};
    }
    return best;
}

} // namespace

bool autoScaleLinear(ALimits &limits, int flags, int tickMode, bool originAutomatic)
{
    const int mode = tickModeOf(tickMode);
    Extent e;
    e.flags = flags | limits.flags;
    limits.minimum = finiteValue(limits.minimum);
    limits.maximum = finiteValue(limits.maximum);
    const double lo = limits.minimum;
    const double hi = limits.maximum;
    if (originAutomatic)
        limits.anchor = 0;
    if (lo > hi) {
        showMessage(98);
        return true;
    }
    if (!widenDegenerate(lo, hi, e))
        return true;

    if ((e.flags & (MinFixed | MaxFixed)) == (MinFixed | MaxFixed)) {
        scaleBothFixed(limits, e, mode);
    } else {
        Candidate c;
        if (mode == ByCount)
            c = scaleByCount(e, std::max<double>(1, limits.intervalCount));
        else if (mode == ByStep)
            c = scaleByStep(e, std::fabs(finiteValue(limits.majorStep)));
        else
            c = scaleAutomatic(e, lo, hi);
        limits.minimum = c.low;
        limits.maximum = c.high;
        limits.majorStep = c.step;
        limits.intervalCount = toCount(c.count);
    }
    validateLimits(limits);
    return false;
}
