/*
 * Computes and applies new axis limits when a plot is zoomed by a click or by a dragged rectangle.
 * Both entry points turn page positions into data values, fill a ZoomPlan with a range per axis,
 * and hand it to writePlan, which saves the old limits once, writes the chosen axes and rebuilds
 * the plot. A click moves the ranges about the point, or scales the radius of a polar plot; a
 * rectangle becomes the new range, mostly rounded to suit the axis. Both return true when nothing
 * was changed and false once the plot was rebuilt. install registers them with Plot.
 */
#include "plotwindow/tools/PlotZoom.h"

#include "axes/IntegerScale.h"
#include "axes/LinearScale.h"
#include "axes/ScaleRules.h"
#include "axes/TimeScale.h"
#include "plot/AxisFrame.h"
#include "plot/Plot.h"
#include "plot/PlotTypes.h"
#include "stats/NormalDistribution.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace PlotType;

// The flag word of fixed and of automatic limits.
constexpr qint16 kFixed = ALimits::MinFixed | ALimits::MaxFixed;
// Without the fixed bits the scaling is free to choose both ends itself.
constexpr qint16 kAutomatic = 0;
// How far an Alt-click moves a Polar plot's radius maximum.
constexpr double kPolarStep = 0.33;
// The probability range of a normal probability axis.
constexpr double kLowestProbability = 0.0001;
constexpr double kHighestProbability = 0.9999;

struct Range
{
    double minimum = 0;
    double maximum = 0;
};

// The new ranges of the four axes and which of them get written.
struct ZoomPlan
{
    // All four ranges may be filled in, whatever the write flags say; writePlan looks at the
    // flags, so an unchosen range has no effect.
    Range x, y, x2, y2;
    bool writeX = false, writeY = false, writeX2 = false, writeY2 = false;
};

// Plot types whose X limits a zoom leaves alone. writePlan checks this after writeX, so chooseAxes
// need not know about it.
bool keepsX(int type)
{
    switch (type) {
    case Box: case Column: case Percentile: case HorizontalBar: case DoubleYColumn: case DoubleYBar: case Dot:
    case SummaryColumn: case FloatingColumn: case FloatingBar:
        return true;
    default:
        return false;
    }
}

bool hasSecondX(int type)
{
    return type == DoubleX || type == DoubleXY;
}

bool hasSecondY(int type)
{
    return type == DoubleY || type == DoubleXY || type == DoubleYColumn || type == DoubleYBar;
}

// Which axes the zoom writes, by plot type and Control.
void chooseAxes(ZoomPlan &plan, int type, bool control)
{
    // Without Control the first axes are written. With it, each second axis the type has replaces
    // its first one: DoubleX writes X2 and Y, DoubleXY writes X2 and Y2. Other types ignore
    // Control.
    plan.writeX = plan.writeY = true;
    if (!control)
        return;
    if (type == DoubleX) {
        plan.writeX = false;
        plan.writeX2 = true;
    } else if (type == DoubleXY) {
        plan.writeX = plan.writeY = false;
        plan.writeX2 = plan.writeY2 = true;
    } else if (type == DoubleY || type == DoubleYColumn || type == DoubleYBar) {
        plan.writeY = false;
        plan.writeY2 = true;
    }
}

// The first zoom keeps the limits to go back to.
void rememberLimits(Plot &plot)
{
    // A later zoom must not save again, or the limits to return to would be those of the previous
    // zoom.
    PlotSettings &s = plot.settings;
    if (s.zoomed)
        return;
    s.preZoomLimits = s.axes.copyLimits();
    s.zoomed = true;
}

void writePlan(Plot &plot, const ZoomPlan &plan)
{
    // Must come before any write, since it copies the limits that are about to be replaced.
    rememberLimits(plot);
    AxisOptions &a = plot.settings.axes;
    const bool keepX = keepsX(plot.settings.plotType);
    auto write = [](Axis &axis, const Range &r) {
        axis.limits.minimum = r.minimum;
        axis.limits.maximum = r.maximum;
        // Replaces the whole flag word, so that the rebuild keeps both ends as written.
        axis.limits.flags = kFixed;
    };
    if (plan.writeX && !keepX)
        write(a.xAxis, plan.x);
    const bool histogram = plot.settings.plotType == Histogram;
    if (plan.writeY && !histogram)
        write(a.yAxis, plan.y);
    if (plan.writeX2)
        write(a.x2Axis, plan.x2);
    if (plan.writeY2)
        write(a.y2Axis, plan.y2);
    // A histogram's Y range is not taken from the zoom; it goes back to automatic so that the
    // heights can fit the new X range.
    if (histogram)
        a.yAxis.limits.flags = kAutomatic;
    plot.rebuildPlot();
}

// The same span about a value; a logarithmic axis that would reach 0 or
// below keeps its minimum; whole == the category rule of a text X column.
Range recentre(const Axis &axis, double value, bool whole)
{
    // An axis from 0 to 10 centred on 8 becomes 3 to 13. With whole set, a span of 5 about 3.2
    // gives 0.7 to 5.7 and then 0 to 5. A logarithmic axis from 1 to 1000 centred on 100 would
    // start at -399.5, so it stays as it is.
    const double min = axis.limits.minimum;
    const double span = axis.limits.maximum - min;
    Range r{value - span / 2, value + span / 2};
    if (whole) {
        r.minimum = std::floor(r.minimum);
        r.maximum = r.minimum + span;
    } else if (axis.isLogarithmic() && r.minimum <= 0) {
        r = Range{min, min + span};
    }
    return r;
}

bool isDateWithoutTime(const Plot &plot, int axisId)
{
    // The format code is required by the call but not used; a date column that also shows times
    // counts as not matching.
    short code = 0;
    bool times = false;
    return plot.dateColumnFormatForAxis(axisId, code, times) && !times;
}

// A range rounded by the axis scaling with its automatic ticks; a
// logarithmic axis keeps the exact values, and so does a rounding that
// fails.
Range rounded(const Axis &axis, Range r, bool text, bool date)
{
    if (axis.isLogarithmic())
        return r;
    // Works on a scratch copy, so a failed scaling leaves no trace in the axis. A date takes
    // precedence over text.
    ALimits work;
    work.flags = 0;
    work.stepUnit = 0;
    work.intervalCount = 10;
    bool failed = false;
    if (date) {
        work.minimum = r.minimum;
        work.maximum = r.maximum;
        failed = autoScaleTime(work, 0, ScaleRules::Automatic, true);
    } else if (text) {
        // Widened outwards to whole categories before scaling, so none that the range touches is
        // cut: 1.4 to 3.2 becomes 1 to 4.
        work.minimum = std::floor(r.minimum);
        work.maximum = std::ceil(r.maximum);
        failed = autoScaleInteger(work, 0, ScaleRules::Automatic, true);
    } else {
        work.minimum = r.minimum;
        work.maximum = r.maximum;
        failed = autoScaleLinear(work, 0, ScaleRules::Automatic, true);
    }
    if (failed)
        return r;
    return Range{work.minimum, work.maximum};
}

Range ascending(double a, double b)
{
    return a <= b ? Range{a, b} : Range{b, a};
}

} // namespace

// The whole plan is worked out before anything is written, so every early return leaves the plot
// as it was.
bool PlotZoom::zoomAtPoint(Plot &plot, const QPointF &pagePoint, const Keys &keys)
{
    PlotSettings &s = plot.settings;
    if (plot.dataSelection.isEmpty() || AxisFrame::hasAxisBreak(s))
        return true;
    double x = 0, y = 0;
    if (plot.pageToDataValues(s, pagePoint, x, y, DataValueFlags()) == DataValueKind::NoValue)
        return true;
    const int type = s.plotType;
    ZoomPlan plan;
    chooseAxes(plan, type, keys.control);
    const AxisOptions &a = s.axes;

    if (type == Polar) {
        const double min = a.yAxis.limits.minimum;
        const double max = a.yAxis.limits.maximum;
        const double h = max / 2;
        // A radius range that does not reach above 0 has no middle to
        // widen or narrow from.
        if (!(h > 0) || !std::isfinite(h))
            return true;
        const double b = s.generalOptions.polarDataType == GeneralPlotOptions::RadiusAnglePolarData
                             ? y
                             : std::max(std::fabs(x), std::fabs(y));
        // The radius maximum grows for a click beyond half of it and shrinks for one inside. With
        // a maximum of 10, a click at 10 gives 13.3, at 5 leaves 10, and at 0 gives 6.7.
        const double newMax = b > h ? max * (1 + kPolarStep * (b - h) / h) : max * (1 - kPolarStep * (h - b) / h);
        plan.y = plan.x = Range{min, newMax};
        writePlan(plot, plan);
        return false;
    }

    plan.x = recentre(a.xAxis, x, plot.dataSelection.hasTextXColumn(0));
    plan.y = recentre(a.yAxis, y, false);
    // The second axes have their own scales, so the same point is mapped again with the matching
    // flag.
    if (hasSecondX(type)) {
        double x2 = 0, unused = 0;
        if (plot.pageToDataValues(s, pagePoint, x2, unused, DataValueFlag::UseX2) == DataValueKind::NoValue)
            return true;
        plan.x2 = recentre(a.x2Axis, x2, plot.dataSelection.hasTextXColumn(1));
    }
    if (hasSecondY(type)) {
        double unused = 0, y2 = 0;
        if (plot.pageToDataValues(s, pagePoint, unused, y2, DataValueFlag::UseY2) == DataValueKind::NoValue)
            return true;
        plan.y2 = recentre(a.y2Axis, y2, false);
    }
    writePlan(plot, plan);
    return false;
}

bool PlotZoom::zoomToRect(Plot &plot, const QRectF &pageRect, const Keys &keys)
{
    PlotSettings &s = plot.settings;
    // QRectF counts a zero or negative width or height as empty, so the caller has to pass a
    // normalized rectangle.
    if (pageRect.isEmpty() || plot.dataSelection.isEmpty() || AxisFrame::hasAxisBreak(s))
        return true;
    const int type = s.plotType;
    const QPointF corners[2] = {pageRect.topLeft(), pageRect.bottomRight()};
    double xs[2] = {}, ys[2] = {}, x2s[2] = {}, y2s[2] = {};
    bool mapped = true;
    // Stops at the first corner that has no value on one of the plot's axes.
    for (int i = 0; i < 2 && mapped; ++i) {
        mapped = plot.pageToDataValues(s, corners[i], xs[i], ys[i], DataValueFlags()) != DataValueKind::NoValue;
        double unused = 0;
        if (mapped && hasSecondX(type))
            mapped = plot.pageToDataValues(s, corners[i], x2s[i], unused, DataValueFlag::UseX2)
                  != DataValueKind::NoValue;
        if (mapped && hasSecondY(type))
            mapped = plot.pageToDataValues(s, corners[i], unused, y2s[i], DataValueFlag::UseY2)
                  != DataValueKind::NoValue;
    }
    AxisOptions &a = s.axes;
    // Without both corners there is no range to zoom to, so all four axes return to automatic
    // limits.
    if (!mapped) {
        for (Axis *axis : {&a.xAxis, &a.yAxis, &a.x2Axis, &a.y2Axis})
            axis->limits.flags = kAutomatic;
        plot.rebuildPlot();
        return false;
    }

    ZoomPlan plan;
    chooseAxes(plan, type, keys.control);
    // The top corner usually has the larger Y value and an axis may run backwards, so the ends are
    // sorted: 8 and 3 become 3 to 8.
    plan.x = ascending(xs[0], xs[1]);
    plan.y = ascending(ys[0], ys[1]);
    plan.x2 = ascending(x2s[0], x2s[1]);
    plan.y2 = ascending(y2s[0], y2s[1]);
    const bool dateX = isDateWithoutTime(plot, AxisFrame::XAxis);
    const bool dateY = isDateWithoutTime(plot, AxisFrame::YAxis);
    // A second axis is also scaled as a date when its first axis is one.
    const bool dateX2 = dateX || isDateWithoutTime(plot, AxisFrame::X2Axis);
    const bool dateY2 = dateY || isDateWithoutTime(plot, AxisFrame::Y2Axis);

    switch (type) {
    case Polar: {
        // The largest distance from 0 at either corner becomes the maximum: radii of -3 and 5 give
        // 5. The minimum is kept.
        double radius = 0;
        for (int i = 0; i < 2; ++i) {
            if (s.generalOptions.polarDataType == GeneralPlotOptions::RadiusAnglePolarData)
                radius = std::max(radius, std::fabs(ys[i]));
            else
                radius = std::max({radius, std::fabs(xs[i]), std::fabs(ys[i])});
        }
        plan.y = plan.x = Range{a.yAxis.limits.minimum, radius};
        break;
    }
    case Probability: case XYProbability:
        plan.y = rounded(a.yAxis, plan.y, false, dateY);
        // The rectangle's X extent is not used here; the axis gets its full range, either 0 to 100
        // percent or the normal quantiles, about -3.72 to 3.72.
        if (AxisFrame::usesPercentProbabilityScale(s))
            plan.x = Range{0, 100};
        else
            plan.x = Range{normalQuantile(kLowestProbability), normalQuantile(kHighestProbability)};
        break;
    // X is not rounded for these types because writePlan does not write it.
    case Box: case Column: case Percentile: case HorizontalBar: case Dot: case SummaryColumn:
    case FloatingColumn: case FloatingBar:
        plan.y = rounded(a.yAxis, plan.y, false, dateY);
        break;
    case DoubleYColumn: case DoubleYBar:
        plan.y = rounded(a.yAxis, plan.y, false, dateY);
        plan.y2 = rounded(a.y2Axis, plan.y2, false, dateY2);
        break;
    default:
        plan.x = rounded(a.xAxis, plan.x, plot.dataSelection.hasTextXColumn(0), dateX);
        if (type != Histogram)
            plan.y = rounded(a.yAxis, plan.y, false, dateY);
        if (hasSecondX(type))
            plan.x2 = rounded(a.x2Axis, plan.x2, plot.dataSelection.hasTextXColumn(1), dateX2);
        if (type == DoubleY || type == DoubleXY)
            plan.y2 = rounded(a.y2Axis, plan.y2, false, dateY2);
        break;
    }
    writePlan(plot, plan);
    return false;
}

void PlotZoom::install()
{
    // Registered on the class, not on one plot, so a single call is enough for all plots.
    Plot::ZoomSteps steps;
    steps.atPoint = &PlotZoom::zoomAtPoint;
    steps.toRect = &PlotZoom::zoomToRect;
    Plot::setZoomSteps(steps);
}
