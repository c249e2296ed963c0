#include "axes/AxisTickValues.h"

#include "plot/AxisFrame.h"
#include "axes/TimeUnits.h"
#include "plot/Axis.h"
#include "plot/PlotSettings.h"
#include "plot/PlotTransforms.h"
#include "plot/PlotTypes.h"
#include "stats/NormalDistribution.h"

#include <algorithm>
#include <cmath>

const double AxisTickValues::ProbabilityPercents[ProbabilityValueCount] = {
    0.001, 0.01, 0.1, 1, 5, 10, 20, 30, 50, 70, 80, 90, 95, 99, 99.9, 99.99, 99.999};

namespace {

// A logarithmic limit computed by repeated multiplication may miss the
// exact power by a few units of the last place.
constexpr double LogSlack = 1e-9;
// Divisions of the start of a logarithmic axis before giving up.
constexpr int MaxPowerSteps = 4000;
constexpr int ProbabilityIntervalsWithEnds = 16;

bool allFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

bool isDateUnit(int unit)
{
    return unit >= TimeUnit::Minutes && unit <= TimeUnit::Years;
}

double logBase(int scaleType)
{
    switch (scaleType) {
    case AxisPosition::NaturalLogScale: return M_E;
    case AxisPosition::Log2Scale: return 2.0;
    default: return 10.0;
    }
}

} // namespace

AxisTickValues::Marks AxisTickValues::tickMarksOf(const Axis &axis)
{
    Marks marks;
    marks.setFlag(Mark::Majors, axis.majorTics.hasTicks());
    marks.setFlag(Mark::Minors, axis.minorTics.hasTicks());
    return marks;
}

AxisTickValues::Marks AxisTickValues::gridMarksOf(const Axis &axis)
{
    Marks marks;
    marks.setFlag(Mark::Majors, axis.majorTics.hasGrid());
    marks.setFlag(Mark::Minors, axis.minorTics.hasGrid());
    return marks;
}

AxisTickValues AxisTickValues::place(const PlotSettings &s, const Axis &axis, int axisId, int valueScaleAxisId,
                                     double length, Marks marks, Use use)
{
    AxisTickValues t;
    const bool probabilityType = s.plotType == PlotType::Probability || s.plotType == PlotType::XYProbability;
    if ((axisId == AxisFrame::XAxis || axisId == AxisFrame::X2Axis) && probabilityType
        && AxisFrame::usesNormalProbabilityScale(s)) {
        t.scale = Scale::Probability;
        t.placeProbability(s, axis, length, marks.testFlag(Mark::Majors));
    } else if (axis.isLogarithmic() && AxisFrame::axisHasValueScale(s, valueScaleAxisId)) {
        t.scale = Scale::Logarithmic;
        t.placeLogarithmic(axis, length, marks, use);
    } else {
        t.scale = Scale::Linear;
        t.placeLinear(axis, length, marks, use);
    }
    return t;
}

void AxisTickValues::addMajor(double value, double position)
{
    majorValues.append(value);
    majorPositions.append(position);
}

void AxisTickValues::addMinor(double value, double position)
{
    minorValues.append(value);
    minorPositions.append(position);
}

void AxisTickValues::placeProbability(const PlotSettings &, const Axis &axis, double length, bool majors)
{
    const double min = axis.limits.minimum;
    const double max = axis.limits.maximum;
    if (!majors || !allFinite({min, max, length}) || !(max > min))
        return;
    const bool withEnds = axis.majorTics.count == ProbabilityIntervalsWithEnds;
    const int first = withEnds ? 0 : 1;
    const int last = withEnds ? ProbabilityValueCount - 1 : ProbabilityValueCount - 2;
    for (int i = first; i <= last; ++i) {
        const double percent = ProbabilityPercents[i];
        const double p = clampPlotCoordinate(length * (normalQuantile(percent / 100) - min) / (max - min));
        if (p >= 0 && p <= length)
            addMajor(percent, p);
    }
}

void AxisTickValues::placeLogarithmic(const Axis &axis, double length, Marks marks, Use use)
{
    const ALimits &l = axis.limits;
    if (l.majorStep == 0) {
        zeroStep = true;
        return;
    }
    const double min = l.minimum;
    const double max = l.maximum;
    // No logarithm below 0, and no scale over an empty range.
    if (!allFinite({min, max, length}) || !(min > 0) || !(max > min))
        return;
    const double b = logBase(axis.position.scaleType);
    const double scale = length / std::log(max / min);
    const auto at = [&](double v) { return scale * std::log(v / min); };

    double t0 = l.isWorkingMinOverridden() ? l.workingMinimum : min;
    if (!(t0 > 0) || !std::isfinite(t0))
        t0 = min;
    for (int i = 0; t0 > min && i < MaxPowerSteps; ++i)
        t0 /= b;

    const bool circles = use == Use::Circles;
    int placed = 0;
    if (marks.testFlag(Mark::Majors)) {
        for (double t = t0; t <= max * (1 + LogSlack) && majorValues.size() < MaxMarks; t *= b) {
            const bool inside = circles ? t > min * (1 + LogSlack) && t < max * (1 - LogSlack)
                                        : t >= min * (1 - LogSlack);
            if (inside) {
                addMajor(t, at(t));
                ++placed;
            }
        }
    }
    if (!marks.testFlag(Mark::Minors))
        return;
    const auto keep = [&](double v) {
        switch (use) {
        case Use::Ticks: return v <= max && v >= min;
        case Use::Grid: return v < max && v >= min;
        default: return v < max && v > min;
        }
    };
    for (double t = t0; t <= max && minorValues.size() < MaxMarks; t *= b) {
        for (int a = 2; a <= 9; ++a) {
            const double v = a * t;
            if (keep(v)) {
                addMinor(v, at(v));
                ++placed;
            }
        }
    }
    if (placed > 2)
        return;
    // A sparse axis (less than a decade) gets the tenths as well.
    for (double t = t0; t <= max && minorValues.size() < MaxMarks; t *= b) {
        bool beyond = false;
        for (int a = 1; a <= 9 && !beyond; ++a) {
            for (int i = 1; i <= 9; ++i) {
                const double v = a * t + i * t / 10;
                beyond = use == Use::Ticks ? v > max + t * 1e-6 : v >= max;
                if (beyond)
                    break;
                if (circles ? v > min : v >= min)
                    addMinor(v, at(v));
            }
        }
    }
}

void AxisTickValues::placeLinear(const Axis &axis, double length, Marks marks, Use use)
{
    const ALimits &l = axis.limits;
    const double step = l.majorStep;
    if (step == 0) {
        zeroStep = true;
        return;
    }
    const double min = l.minimum;
    const double max = l.maximum;
    // A negative step would never reach the maximum.
    if (!allFinite({min, max, step, length, l.anchor}) || !(step > 0) || !(max > min))
        return;
    const int unit = l.stepUnit;
    const bool date = isDateUnit(unit);
    const double stepLength = date ? timeUnitToSeconds(step, unit) : step;
    if (!(stepLength > 0) || !std::isfinite(stepLength))
        return;
    // A range past the largest double is measured in halves.
    const bool huge = !std::isfinite(max - min);
    const double scale = huge ? length / (max / 2 - min / 2) : length / (max - min);
    const auto at = [&](double v) { return huge ? scale * (v / 2 - min / 2) : scale * (v - min); };
    int flags = 0;
    const auto stepsFrom = [&](double base, double n) {
        flags = 0;
        return date ? addTimeSteps(base, n, step, unit, flags) : base + n * step;
    };

    // The tick origin brought next to the range, then back to the minimum
    // or just below it.
    double u = l.anchor;
    if (min > u)
        u = stepsFrom(u, std::floor((min - u) / stepLength));
    else if (max < u)
        u = stepsFrom(u, -std::ceil((u - min) / stepLength));
    if (u > min && !date) {
        u -= std::ceil((u - min) / step) * step;
        for (int i = 0; u > min && i < 4; ++i)
            u -= step;
    } else if (u > min) {
        // Single units back, so that the first tick is the unit's start
        // at or before the minimum.
        const double unitLength = timeUnitLength(unit);
        double k = std::max(1.0, std::floor((u - min) / unitLength) - 2);
        for (int i = 0; i < MaxMarks; ++i, ++k) {
            int f = 0;
            const double v = addTimeSteps(u, -k, 1, unit, f);
            if (v <= min || (f & ClampedAtFirstDate)) {
                u = v;
                break;
            }
        }
    }
    const double h = u;
    const double eps = stepLength * 1e-5;
    const bool circles = use == Use::Circles;

    if (marks.testFlag(Mark::Majors)) {
        for (int k = 0; k <= MaxMarks; ++k) {
            const double v = stepsFrom(h, k);
            if (v > max + eps || (date && (flags & ClampedAtLastDate)))
                break;
            const bool inside = circles ? v > min + eps && v < max - eps : v >= min - eps;
            if (inside)
                addMajor(v, at(v));
        }
    }
    if (!marks.testFlag(Mark::Minors))
        return;
    const int m = std::clamp(axis.minorTics.count, 1, MaxMarks);
    double v = h;
    for (int k = 0; k <= MaxMarks && v <= max && minorValues.size() < MaxMarks; ++k) {
        const double next = stepsFrom(h, k + 1);
        const bool capped = date && (flags & ClampedAtLastDate);
        const double span = next - v;
        const double below = date ? next - span * 1e-5 : next;
        const double d = date ? (capped ? stepLength / m : span / m) : step / m;
        const double slack = d * 1e-5;
        for (int j = 1; j < m && minorValues.size() < MaxMarks; ++j) {
            const double w = v + j * d;
            if (!(w < below))
                break;
            const bool inside = circles ? w > min && w < max : w >= min - slack && w <= max + slack;
            if (inside)
                addMinor(w, at(w));
        }
        if (capped)
            break;
        v = next;
    }
}
