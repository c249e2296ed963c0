#include "axes/TimeScale.h"

#include "core/AppServices.h"
#include "axes/NiceSteps.h"
#include "axes/ScaleRules.h"
#include "axes/TimeUnits.h"
#include "plot/ALimits.h"

#include <algorithm>
#include <cmath>

using namespace ScaleRules;

namespace {

constexpr double kDay = 86400;

struct TimeStep
{
    double amount = 1.0;
    int unit = TimeUnit::Seconds;

    double seconds() const { return timeUnitToSeconds(amount, unit); }
};

TimeStep plainStep(double seconds)
{
    TimeStep s;
    s.unit = secondsToTimeUnit(seconds, s.amount);
    return s;
}

// The nice amount of a unit; the fine searches use the finer decimal
// table for days, weeks and years.
double niceAmount(double amount, int unit, bool fine)
{
    switch (unit) {
    case TimeUnit::Seconds:
    case TimeUnit::Minutes:
        return niceStep60(amount);
    case TimeUnit::Hours:
        return niceStep24(amount);
    case TimeUnit::Months:
        return niceStep12(amount);
    default:
        return fine ? niceStep10Fine(amount) : niceStep10(amount);
    }
}

// The next larger candidate of the by-count search, from 1.1 times a step.
TimeStep nextCandidate(double x)
{
    if (x >= 31536000)
        return {niceStep10Fine(x / 31536000), TimeUnit::Years};
    if (x >= 2592000)
        return {niceStep12(x / 2592000), TimeUnit::Months};
    if (x >= 604800)
        return {niceStep10Fine(x / 604800), TimeUnit::Weeks};
    if (x >= 86400)
        return {niceStep10Fine(x / 86400), TimeUnit::Days};
    if (x >= 3600)
        return {niceStep24(x / 3600), TimeUnit::Hours};
    if (x >= 60)
        return {niceStep60(x / 60), TimeUnit::Minutes};
    return {niceStep60(x), TimeUnit::Seconds};
}

double stepped(double base, double n, const TimeStep &s, int *clampFlags = nullptr)
{
    int flags = 0;
    const double date = addTimeSteps(base, n, s.amount, s.unit, flags);
    if (clampFlags)
        *clampFlags = flags;
    return date;
}

double roundedDown(double date, const TimeStep &s, bool align)
{
    roundDownToTimeUnit(date, s.amount, s.unit, align);
    return std::max(0.0, date);
}

bool usable(const TimeStep &s)
{
    return usableStep(s.amount) && usableStep(s.seconds());
}

struct Scaled
{
    double low = 0;
    double high = 0;
    TimeStep step;
    double count = 0;
    double tightness = 1e30;
};

struct DateExtent
{
    double lo = 0;  // data minimum, widened when degenerate, not below 0
    double hi = 0;  // data maximum, widened, not beyond the calendar
    double t = 0;
    bool minFixed = false;
    bool maxFixed = false;

    // The limits for a step at most one limit fixed: the free end goes
    // by whole steps beyond the data; the start of a free minimum is
    // rounded down to the step's unit first. The count of steps starts from
    // the nominal length of the unit and grows while the data are not
    // reached, by at most 2000 further steps (so also when the first guess
    // is already beyond 2000 steps). False when they do not reach the data
    // (a step below the whole seconds dates are kept in).
    bool limitsFor(const TimeStep &s, bool align, double &low, double &high) const
    {
        const double length = s.seconds();
        if (maxFixed) {
            high = hi;
            double k = std::max(1.0, std::floor(t / length + 1.00001) - 1);
            low = stepped(hi, -k, s);
            for (int more = 0; low > lo && more < kMaxIntervals; ++more) {
                ++k;
                low = stepped(hi, -k, s);
            }
            return low <= lo;
        }
        low = minFixed ? lo : roundedDown(lo, s, align);
        double k = std::max(1.0, std::floor((hi - low) / length + 1.00001) - 1);
        high = stepped(low, k, s);
        for (int more = 0; high < hi && more < kMaxIntervals; ++more) {
            ++k;
            high = stepped(low, k, s);
        }
        return high >= hi;
    }
};

// Both limits fixed, automatic: the step whose whole steps from the
// minimum reach the maximum most exactly, from 2 intervals up until 9 are
// needed; a tie goes to the later step.
Scaled fillFixedDates(const DateExtent &e, bool fine, Scaled best)
{
    for (int k = 2; k < 500; ++k) {
        const TimeStep plain = plainStep(e.t / k);
        const TimeStep s{niceAmount(std::max(1.0, std::trunc(plain.amount)), plain.unit, fine), plain.unit};
        if (!usable(s))
            break;
        // Only whether 9 steps are needed matters, so counting stops there.
        int n = 1;
        double reached = stepped(e.lo, 1, s);
        while (reached < e.hi && n < 9) {
            ++n;
            reached = stepped(e.lo, n, s);
        }
        if (n >= 9)
            break;
        const double tightness = (reached - e.lo) / e.t;
        if (tightness <= best.tightness) {
            best.step = s;
            best.count = n;
            best.tightness = tightness;
        }
    }
    return best;
}

// A count of steps of a re-expressed step, with the slack of every count.
double countOf(double span, const TimeStep &s)
{
    return stepCount(span, s.seconds());
}

void scaleBothFixed(ALimits &limits, const DateExtent &e, int mode)
{
    const double t = e.t;
    TimeStep step;
    double count = 0;
    if (mode == ByCount) {
        count = std::max<double>(1, limits.intervalCount);
        step = {t / count, TimeUnit::Seconds};
    } else if (mode == ByStep) {
        step = {std::fabs(finiteValue(limits.majorStep)), limits.stepUnit};
        if (step.amount == 0) {
            step = {t / 10, TimeUnit::Seconds};
            count = 10;
        } else {
            double r = t / step.seconds();
            if (!(r <= kMaxIntervals)) {
                step = plainStep(t / kMaxIntervals);
                r = countOf(t, step);
            }
            count = std::trunc(r);
        }
    } else {
        Scaled start;
        start.step = plainStep(t / 4);
        start.count = 4;
        const Scaled a = fillFixedDates(e, false, start);
        Scaled chosen = a;
        if (!(a.tightness == 1 && a.count >= 3)) {
            const Scaled b = fillFixedDates(e, true, a);
            if (b.tightness < a.tightness)
                chosen = b;
        }
        step = chosen.step;
        count = chosen.count;
    }
    limits.minimum = e.lo;
    limits.maximum = e.hi;
    limits.majorStep = step.amount;
    limits.stepUnit = qint16(step.unit);
    limits.intervalCount = toCount(count);
}

// By count: nine candidate steps from a fine step of a tenth of the span's
// n-th part upwards; the tightest that encloses the data wins.
Scaled scaleByCount(const DateExtent &e, double n)
{
    Scaled best;
    bool found = false;
    const TimeStep first = plainStep(e.t / (10 * n));
    TimeStep s{niceAmount(first.amount, first.unit, true), first.unit};
    for (int i = 0; i < 9 && usable(s); ++i) {
        double low, high;
        bool acceptable;
        if (e.maxFixed) {
            high = e.hi;
            int clamped = 0;
            low = stepped(e.hi, -n, s, &clamped);
            if (clamped & ClampedAtFirstDate) {
                // n steps back from the maximum ran past the epoch: the axis
                // starts at the epoch, so the step is the n-th part of what
                // lies between the epoch and the maximum.
                low = 0;
                s = plainStep(e.hi / n);
            }
            acceptable = low <= e.lo;
        } else {
            low = e.minFixed ? e.lo : roundedDown(e.lo, s, true);
            high = stepped(low, n, s);
            acceptable = high >= e.hi;
        }
        if (acceptable) {
            const double tightness = (high - low) / e.t;
            if (!found || tightness <= best.tightness) {
                best = {low, high, s, n, tightness};
                found = true;
            }
        }
        s = nextCandidate(1.1 * s.seconds());
    }
    if (found)
        return best;

    const TimeStep plain = plainStep(e.t / n);
    best.step = {niceAmount(plain.amount, plain.unit, true), plain.unit};
    if (!usable(best.step))
        best.step = plain;
    if (e.maxFixed) {
        best.high = e.hi;
        best.low = stepped(e.hi, -n, best.step);
    } else {
        best.low = e.minFixed ? e.lo : roundedDown(e.lo, best.step, true);
        best.high = stepped(best.low, n, best.step);
    }
    best.count = n;
    return best;
}

// By step: the free end goes by whole steps of the given amount and unit
// beyond the data.
Scaled scaleByStep(const DateExtent &e, TimeStep s)
{
    if (s.amount == 0)
        s = {e.t / 10, TimeUnit::Seconds};
    Scaled c;
    if (!usable(s))
        return {e.lo, e.hi, {e.t, TimeUnit::Seconds}, 1, 0};
    e.limitsFor(s, false, c.low, c.high); // the user's step stands even when it falls short
    c.step = s;
    c.count = countOf(c.high - c.low, s);
    if (c.count > kMaxIntervals) {
        c.step = plainStep(e.t / kMaxIntervals);
        c.count = countOf(c.high - c.low, c.step);
    }
    return c;
}

// Automatic: from 2 intervals up until 9 are reached, the nice step whose
// limits enclose the data most tightly; a tie goes to the later step.
Scaled scaleAutomatic(const DateExtent &e, double entryLow, double entryHigh, int unit)
{
    Scaled best{entryLow, entryHigh, {1.0, unit}, 1, 1e30};
    for (int k = 2; k < kMaxIntervals; ++k) {
        const TimeStep plain = plainStep(e.t / k);
        const TimeStep s{niceAmount(plain.amount, plain.unit, false), plain.unit};
        if (!usable(s))
            break;
        double low, high;
        // Smaller steps would fall short of the data as well.
        if (!e.limitsFor(s, true, low, high))
            break;
        const double n = countOf(high - low, s);
        if (!(n < 9))
            break;
        if (n < 1)
            continue;
        const double tightness = (high - low) / e.t;
        if (tightness <= best.tightness)
            best = {low, high, s, n, tightness};
    }
    return best;
}

// The last check of a date axis: as for any axis, but a step that would
// give more than 2000 intervals is re-expressed in the unit that suits a
// 2000th of the span.
void validateDateLimits(ALimits &limits)
{
    limits.minimum = finiteValue(limits.minimum);
    limits.maximum = finiteValue(limits.maximum);
    limits.majorStep = finiteValue(limits.majorStep);
    const double span = finiteValue(limits.maximum - limits.minimum);
    if (limits.majorStep == 0) {
        limits.majorStep = finiteValue(span / 10);
        limits.intervalCount = 10;
        limits.stepUnit = TimeUnit::Seconds;
        return;
    }
    const double r = span / timeUnitToSeconds(limits.majorStep, limits.stepUnit);
    if (!std::isfinite(r) || r > kMaxIntervals) {
        const TimeStep s = plainStep(span / kMaxIntervals);
        limits.majorStep = finiteValue(s.amount);
        limits.stepUnit = qint16(s.unit);
        limits.intervalCount = toCount(countOf(span, s));
    }
}

} // namespace

bool autoScaleTime(ALimits &limits, int flags, int tickMode, bool originAutomatic)
{
    const int mode = tickModeOf(tickMode);
    const int f = flags | limits.flags;
    const double last = lastAxisDate();
    limits.minimum = std::clamp(finiteValue(limits.minimum), 0.0, last);
    limits.maximum = std::clamp(finiteValue(limits.maximum), 0.0, last);
    double lo = limits.minimum;
    double hi = limits.maximum;
    if (lo > hi) {
        showMessage(98);
        return true;
    }
    const double entryLow = lo, entryHigh = hi;
    if (nearlyEqual(lo, hi)) {
        if (lo == 0) {
            hi += kDay;
        } else {
            lo -= kDay;
            if (hi < last)
                hi += kDay;
        }
    }
    DateExtent e;
    e.lo = std::max(0.0, lo);
    e.hi = std::min(last, hi);
    e.t = e.hi - e.lo;
    e.minFixed = f & MinFixed;
    e.maxFixed = f & MaxFixed;

    if (e.minFixed && e.maxFixed) {
        scaleBothFixed(limits, e, mode);
    } else {
        Scaled c;
        if (mode == ByCount)
            c = scaleByCount(e, std::max<double>(1, limits.intervalCount));
        else if (mode == ByStep)
            c = scaleByStep(e, {std::fabs(finiteValue(limits.majorStep)), limits.stepUnit});
        else
            c = scaleAutomatic(e, entryLow, entryHigh, limits.stepUnit);
        // Steps of whole seconds can collapse a range narrower than a second
        // to one date; the axis then keeps the data's own range.
        if (!(c.high > c.low))
            c = {e.lo, e.hi, {e.t, TimeUnit::Seconds}, 1, 0};
        limits.minimum = c.low;
        limits.maximum = c.high;
        limits.majorStep = c.step.amount;
        limits.stepUnit = qint16(c.step.unit);
        limits.intervalCount = toCount(c.count);
    }
    if (originAutomatic)
        limits.anchor = limits.minimum;
    validateDateLimits(limits);
    return false;
}
