/*
 * Turns gathered data extents into finished axis ranges, by plot type. scaleAxesForPlot builds a
 * Driver for one call; its run() checks the extents the type depends on and passes control to one
 * branch. A branch writes both the work limits and the settings' axes, which have to agree
 * afterwards, and handles a second axis after the primary it may copy. Order counts within a
 * branch: a histogram needs its X range before binning and its bins before Y, and a polar plot
 * needs its radius before X. A true result means failure throughout.
 */
#include "axes/AxisScalingDriver.h"

#include "core/AppServices.h"
#include "axes/AxisAutoScale.h"
#include "plot/AxisFrame.h"
#include "axes/HistogramBinRange.h"
#include "axes/PlotRebuildWork.h"
#include "axes/ScaleRules.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotQueries.h"
#include "plot/PlotSettings.h"
#include "plot/PlotTypes.h"
#include "stats/NormalDistribution.h"

#include <algorithm>
#include <cmath>

using namespace AxisAutoScale;

PlotExtentsRoutines::~PlotExtentsRoutines() = default;
void PlotExtentsRoutines::binHistogramData(PlotSettings &, const PlotDataSelection &, PlotRebuildWork &) {}
void PlotExtentsRoutines::computeBoxStatistics(const PlotSettings &, const PlotDataSelection &, PlotRebuildWork &)
{
}
void PlotExtentsRoutines::computePercentileStatistics(const PlotSettings &, const PlotDataSelection &,
                                                      PlotRebuildWork &)
{
}
void PlotExtentsRoutines::countDotVariables(const PlotSettings &, const PlotDataSelection &, PlotRebuildWork &) {}
bool PlotExtentsRoutines::computeSummaryStatistics(const PlotSettings &, const PlotDataSelection &,
                                                   PlotRebuildWork &)
{
    // False means success here, so the summary branch goes on with the extents as they were
    // gathered.
    return false;
}

namespace {

// Message numbers of the driver.
enum Message : int {
    XMinAboveMax = 100,
    X2MinAboveMax = 101,
    YMinAboveMax = 102,
    Y2MinAboveMax = 103,
    LogX = 108,
    LogY = 109,
    LogX2 = 110,
    LogY2 = 111,
    TextOnLog = 112,
    NegativeBubbleSizes = 113,
    TextLinkedByFormula = 114,
    ProbabilityOutside = 115
};

// Bits of the histogram option word.
constexpr qint32 SizeJustSet = 0x2;

// Axis ids of the calls.
enum AxisId : int { XId = 0, YId = 1, Y2Id = 2, X2Id = 3 };

// State of one scaling pass. The settings, selection, work data and routines are held by
// reference, so they must outlive the object, and changes made through it are visible to the
// caller at once.
class Driver
{
public:
    Driver(PlotSettings &s, const PlotDataSelection &sel, PlotRebuildWork &work, int mode, bool isTemplate,
           PlotExtentsRoutines &routines)
        : s(s), sel(sel), work(work), lim(work.extents), ax(s.axes), mode(mode), isTemplate(isTemplate),
          routines(routines), type(s.plotType)
    {
    }

    bool run();

private:
    AxisScaleFlags datesOf(int axisId) const { return dateScaleFlags(s, sel, axisId); }
    static AxisScaleFlags textIf(bool text) { return text ? AxisScaleFlag::Text : AxisScaleFlags(); }
    bool scale(Axis &a, ALimits &w, AxisScaleFlags kind, int flags)
    {
        // LogAfterBreak is added for every axis scaled through here; the flags argument carries
        // the limits a caller wants held, such as BothFixed for histogram bins. True reports
        // failure.
        return autoScaleBrokenAxis(a, w, kind | AxisScaleFlag::LogAfterBreak, flags);
    }
    // A logarithmic axis over data at or below 0 turns linear, with a word.
    static void logCheck(Axis &a, const ALimits &w, int message)
    {
        // Zero counts as too low because it has no logarithm: a minimum of 0 turns the axis
        // linear, 0.001 leaves it alone. This has to run before scaling, while w still holds the
        // range to be scaled.
        if (a.isLogarithmic() && w.minimum <= 0) {
            showMessage(message);
            a.position.scaleType = AxisPosition::LinearScale;
        }
    }
    static void makeLinear(Axis &a, bool dropBreak)
    {
        a.position.scaleType = AxisPosition::LinearScale;
        if (dropBreak)
            a.breakInfo.breakOn = false;
    }
    // The second axis derived from its primary; answers whether it must be
    // scaled on its own (formula links).
    bool followLink(ALink &link, const Axis &primary, const ALimits &primaryWork, Axis &second,
                    ALimits &secondWork, bool zeroUnit)
    {
        // The link is applied first because the formula branch below reads the limits of the
        // second axis as its own extents.
        applyAxisLink(link, primary, second);
        if (link.linkMode == ALink::CustomTicksAndLabels) {
            secondWork.minimum = second.limits.minimum;
            secondWork.maximum = second.limits.maximum;
            if (!second.limits.anchorAutomatic)
                secondWork.anchor = second.limits.anchor;
            return true;
        }
        // For the other link modes the second axis takes the numbers of the primary, so the
        // primary must already be scaled when this is reached.
        copyScaled(primaryWork, second, secondWork);
        if (zeroUnit) {
            second.limits.stepUnit = 0;
            secondWork.stepUnit = 0;
        }
        return false;
    }
    static void copyScaled(const ALimits &primaryWork, Axis &second, ALimits &secondWork)
    {
        // The work limits are copied whole, the axis field by field, so that settings of the
        // second axis outside this list stay as they are. The interval count goes to both the tics
        // and the limits.
        secondWork = primaryWork;
        second.limits.minimum = primaryWork.minimum;
        second.limits.maximum = primaryWork.maximum;
        second.majorTics.count = primaryWork.intervalCount;
        second.limits.intervalCount = primaryWork.intervalCount;
        second.limits.majorStep = primaryWork.majorStep;
        second.limits.anchor = primaryWork.anchor;
        second.limits.stepUnit = primaryWork.stepUnit;
    }
    // The link's copy of an already scaled primary.
    void follow(ALink &link, const Axis &primary, const ALimits &primaryWork, Axis &second, ALimits &secondWork)
    {
        // Unlike followLink this cannot ask for a separate scaling, so callers first replace
        // CustomTicksAndLabels by TicksAndLabels in the link.
        applyAxisLink(link, primary, second);
        secondWork = primaryWork;
    }
    bool followY2Scaled()
    {
        // Only a formula link gets past this test. The log check waits until then because the link
        // supplies the limits it tests.
        if (followLink(ax.yLink, ax.yAxis, lim.y, ax.y2Axis, lim.y2, false)) {
            logCheck(ax.y2Axis, lim.y2, LogY2);
            return scale(ax.y2Axis, lim.y2, datesOf(Y2Id), 0);
        }
        return false;
    }

    bool xyFamily();
    bool histogram();
    bool categoryRange(bool summary);
    bool polar();
    bool probability();

    PlotSettings &s;
    const PlotDataSelection &sel;
    PlotRebuildWork &work;
    // Refers to work.extents: raw data extents on entry, scaled limits once an axis has been
    // through its branch.
    Limits &lim;
    AxisOptions &ax;
    const int mode;
    const bool isTemplate;
    PlotExtentsRoutines &routines;
    // Copied at construction, so the branch choice and the tests inside a branch see one and the
    // same type.
    const int type;
};

bool isXYFamily(int type)
{
    // These types share one path because their X and Y ranges come straight from the column
    // extents, without bins, statistics or angles.
    switch (type) {
    case PlotType::Line: case PlotType::Scatter: case PlotType::DoubleY: case PlotType::HighLow:
    case PlotType::DoubleX: case PlotType::DoubleXY: case PlotType::Step: case PlotType::Function:
    case PlotType::Fill: case PlotType::Bubble:
        return true;
    default:
        return false;
    }
}

bool Driver::run()
{
    using namespace PlotType;
    // A histogram's values arrive in the Y extents but are spread along X, so they move there. Its
    // Y extent check is left out, since Y is going to hold bin counts.
    if (type == Histogram) {
        lim.x.minimum = lim.y.minimum;
        lim.x.maximum = lim.y.maximum;
    } else if (checkAxisExtent(ax.yAxis, lim.y)) {
        showMessage(YMinAboveMax);
        return true;
    }
    // The X check follows the histogram's copy above, so it tests the range the bins will cover.
    // Other types set up X in their own branch and are not checked here.
    if ((isXYFamily(type) || type == Histogram) && checkAxisExtent(ax.xAxis, lim.x)) {
        showMessage(XMinAboveMax);
        return true;
    }
    // Second axes are checked just for types that put data of their own on them; elsewhere they
    // derive from the primary.
    if ((type == DoubleY || type == DoubleXY || type == Bubble) && checkAxisExtent(ax.y2Axis, lim.y2)) {
        showMessage(Y2MinAboveMax);
        return true;
    }
    if ((type == DoubleX || type == DoubleXY) && checkAxisExtent(ax.x2Axis, lim.x2)) {
        showMessage(X2MinAboveMax);
        return true;
    }
    if (isXYFamily(type))
        return xyFamily();
    switch (type) {
    case Histogram: return histogram();
    case Box: case Percentile: case Dot: return categoryRange(false);
    case SummaryColumn: return categoryRange(true);
    case Polar: return polar();
    case Probability: case XYProbability: return probability();
    default: return false;
    }
}

bool Driver::xyFamily()
{
    using namespace PlotType;
    const bool twoX = type == DoubleX || type == DoubleXY;
    const bool xText = sel.hasTextXColumn(0);
    const AxisScaleFlags xDates = datesOf(XId);
    // With a single X axis, X2 shows the same data, so it inherits the text and date kinds of X.
    // The Y2 dates below follow the same rule.
    const bool x2Text = twoX ? sel.hasTextXColumn(1) : xText;
    const AxisScaleFlags x2Dates = twoX ? datesOf(X2Id) : xDates;
    const AxisScaleFlags yDates = datesOf(YId);
    const bool ownY2 = type == DoubleY || type == DoubleXY || type == Bubble;
    const AxisScaleFlags y2Dates = ownY2 ? datesOf(Y2Id) : yDates;
    bool failed = false;

    logCheck(ax.xAxis, lim.x, LogX);
    // Text entries have no logarithm, so an axis with a text column is forced to linear even when
    // the extents passed the check above.
    if (xText && ax.xAxis.isLogarithmic()) {
        ax.xAxis.position.scaleType = AxisPosition::LinearScale;
        showMessage(TextOnLog);
    }
    // The |= form still evaluates its right side after an earlier failure, so the remaining axes
    // are scaled as well and one failure is enough to make the result true.
    failed |= scale(ax.xAxis, lim.x, xDates | textIf(xText), 0);

    logCheck(ax.yAxis, lim.y, LogY);
    failed |= scale(ax.yAxis, lim.y, yDates, 0);

    if (type == DoubleY || type == DoubleXY) {
        logCheck(ax.y2Axis, lim.y2, LogY2);
        failed |= scale(ax.y2Axis, lim.y2, y2Dates, 0);
    } else if (type == Bubble) {
        // The Y2 extents of a Bubble plot hold the bubble sizes, which need a plain linear axis
        // without a break. Negative sizes end the rebuild; a size of 0 passes.
        makeLinear(ax.y2Axis, true);
        if (lim.y2.minimum < 0) {
            showMessage(NegativeBubbleSizes);
            return true;
        }
        failed |= scale(ax.y2Axis, lim.y2, y2Dates, PositiveFloor);
    } else if (followLink(ax.yLink, ax.yAxis, lim.y, ax.y2Axis, lim.y2, false)) {
        logCheck(ax.y2Axis, lim.y2, LogY2);
        failed |= scale(ax.y2Axis, lim.y2, y2Dates, 0);
    }

    auto scaleX2 = [&] {
        logCheck(ax.x2Axis, lim.x2, LogX2);
        if (x2Text && ax.x2Axis.isLogarithmic()) {
            ax.x2Axis.position.scaleType = AxisPosition::LinearScale;
            showMessage(TextOnLog);
        }
        return scale(ax.x2Axis, lim.x2, x2Dates | textIf(x2Text), 0);
    };
    if (twoX) {
        failed |= scaleX2();
    } else {
        // A formula cannot be worked out on text labels, so the link falls back to showing the
        // same ticks and labels. This must happen before followLink, which would otherwise ask for
        // a scaling of X2.
        if (xText && ax.xLink.linkMode == ALink::CustomTicksAndLabels) {
            showMessage(TextLinkedByFormula);
            ax.xLink.linkMode = ALink::TicksAndLabels;
        }
        if (followLink(ax.xLink, ax.xAxis, lim.x, ax.x2Axis, lim.x2, false))
            failed |= scaleX2();
    }
    return failed;
}

bool Driver::histogram()
{
    GeneralPlotOptions &g = s.generalOptions;
    makeLinear(ax.xAxis, true);
    makeLinear(ax.yAxis, true);
    bool failed = false;
    if (g.optionWord & GeneralPlotOptions::BinsBySize) {
        // Just these two modes mark the bin size as entered. In other modes the mark has to be
        // present already, or the axis limits are reused further down.
        if (mode == 1 || mode == 3) {
            setFlagBits(g.optionWord, GeneralPlotOptions::BinSizeEntered);
            if (!isTemplate) {
                // The probe is a copy with automatic limits and ticks, scaled to find a sensible
                // step for the data. The real axis is untouched by this trial.
                Axis probe = ax.xAxis;
                probe.limits.setMinMaxAuto();
                probe.majorTics.tickMode = ATics::AutomaticTicks;
                probe.limits.anchorAutomatic = false;
                probe.breakInfo.breakOn = false;
                ALimits probeWork = lim.x;
                autoScaleAxis(probe, probeWork);
                const double span = probe.limits.maximum - probe.limits.minimum;
                // The present bin size survives in mode 3 or when just set, provided it splits the
                // probe's span into 1 to 10000 bins. With a span of 50, a size of 10 gives a ratio
                // of 5 and stays; a size of 100 gives 0.5 and is replaced by the probe's major
                // step.
                bool keep = mode == 3 || (g.optionWord & SizeJustSet);
                if (keep) {
                    if (g.binSize == 0)
                        g.binSize = 1.0;
                    const double ratio = span / g.binSize;
                    if (ratio > 10000 || ratio < 1)
                        keep = false;
                }
                if (!keep)
                    g.binSize = probe.limits.majorStep;
            }
        }
        // Both marks work once: this one is cleared on every pass by size, the other as soon as it
        // is acted on, so a later rebuild does not take an old entry for a new one.
        clearFlagBits(g.optionWord, SizeJustSet);
        if (g.optionWord & GeneralPlotOptions::BinSizeEntered) {
            clearFlagBits(g.optionWord, GeneralPlotOptions::BinSizeEntered);
            // A zero or non-finite size would make the bin computation meaningless, so it becomes
            // 1.
            if (g.binSize == 0 || !std::isfinite(g.binSize))
                g.binSize = 1.0;
            ax.xAxis.limits.setMinMaxAuto();
            ax.xAxis.limits.anchorAutomatic = false;
            ax.xAxis.majorTics.tickMode = ATics::FixedInterval;
            ax.xAxis.majorTics.step = g.binSize;
            ax.xAxis.limits.anchor = g.referenceValue;
            const bool extra = g.optionWord & GeneralPlotOptions::ExpandXLimits;
            // The extra bins at either end count only with ExpandXLimits set; otherwise 0 is
            // passed for both.
            const HistogramBinRange bins = HistogramBinRange::cover(
                g.referenceValue, g.binSize, lim.x.minimum, lim.x.maximum,
                g.optionWord & GeneralPlotOptions::ReferenceAtBinMiddle, extra ? g.binsSubtractedFromMin : 0,
                extra ? g.binsAddedToMax : 0);
            // The width is read back from the result, not assumed equal to the request, so that
            // the setting, the tick step and the bin edges agree.
            g.binSize = bins.width;
            g.binsInUse = qint16(bins.count);
            ax.xAxis.majorTics.step = bins.width;
            ax.xAxis.limits.minimum = bins.start;
            ax.xAxis.limits.maximum = bins.end;
            lim.x.minimum = bins.start;
            lim.x.maximum = bins.end;
        } else {
            // Without a newly entered size the limits already on the axis are the bin range, and
            // the data extents are overwritten by them.
            lim.x.minimum = ax.xAxis.limits.minimum;
            lim.x.maximum = ax.xAxis.limits.maximum;
        }
        lim.x.anchor = ax.xAxis.limits.anchor;
        // BothFixed keeps the scaling from rounding the range outwards, which would move the ends
        // off the bin edges.
        failed |= scale(ax.xAxis, lim.x, {}, BothFixed);
    } else {
        failed |= scale(ax.xAxis, lim.x, {}, 0);
    }

    // Binning comes after X scaling, because it counts over the work X range, and before Y, whose
    // maximum comes from the largest count.
    routines.binHistogramData(s, sel, work);

    if (followLink(ax.xLink, ax.xAxis, lim.x, ax.x2Axis, lim.x2, true))
        failed |= scale(ax.x2Axis, lim.x2, {}, 0);

    lim.y.minimum = 0;
    // Counts start at 0, and the maximum is at least 1 unless the user fixed it, so a histogram
    // without any counts still gets a range of 0 to 1.
    lim.y.maximum = ax.yAxis.limits.isMaxFixed() ? ax.yAxis.limits.maximum : std::max(lim.y.maximum, 1.0);
    failed |= scale(ax.yAxis, lim.y, {}, MinFixedZeroFloor);
    if (followLink(ax.yLink, ax.yAxis, lim.y, ax.y2Axis, lim.y2, true))
        failed |= scale(ax.y2Axis, lim.y2, {}, 0);
    return failed;
}

bool Driver::categoryRange(bool summary)
{
    makeLinear(ax.xAxis, true);
    bool failed = false;
    if (summary) {
        // Saved because the statistics replace the Y extent, while the range of the single points
        // is needed again below.
        const ALimits raw = lim.y;
        if (routines.computeSummaryStatistics(s, sel, work))
            return true;
        // On a linear axis the range is stretched to take in 0, the base of the columns: 5 to 20
        // becomes 0 to 20, and -8 to -3 becomes -8 to 0. A logarithmic axis is left alone, as it
        // cannot show 0.
        if (ax.yAxis.isLinear()) {
            if (lim.y.minimum > 0)
                lim.y.minimum = 0;
            else if (lim.y.maximum < 0)
                lim.y.maximum = 0;
        }
        // Points drawn beside the columns can lie beyond the summary values, so the raw range is
        // merged back in.
        if (s.boxShowsPoints) {
            lim.y.minimum = std::min(lim.y.minimum, raw.minimum);
            lim.y.maximum = std::max(lim.y.maximum, raw.maximum);
        }
        // run() tested the raw extents; the range has changed since, so it is tested against the
        // axis again.
        if (checkAxisExtent(ax.yAxis, lim.y))
            return true;
    } else if (type == PlotType::Box) {
        routines.computeBoxStatistics(s, sel, work);
    } else if (type == PlotType::Percentile) {
        routines.computePercentileStatistics(s, sel, work);
    } else {
        routines.countDotVariables(s, sel, work);
    }
    // The statistics must have run by now, since X gets one unit per counted variable: 4 variables
    // give 0 to 4 with a step of 1. The values are written to work and axis directly, without the
    // automatic scaling, which could round them.
    const int n = int(qint16(work.variableCounter));
    ALimits &x = lim.x;
    x.minimum = 0;
    x.maximum = n;
    x.intervalCount = qint16(n);
    x.majorStep = 1.0;
    x.anchor = 0;
    x.anchorAutomatic = true;
    x.stepUnit = 0;
    ax.xAxis.limits.minimum = 0;
    ax.xAxis.limits.maximum = n;
    ax.xAxis.limits.workingMinimum = 0;
    ax.xAxis.limits.workingMaximum = n;
    ax.xAxis.limits.intervalCount = qint16(n);
    ax.xAxis.majorTics.count = n;
    ax.xAxis.limits.majorStep = 1.0;
    ax.xAxis.limits.anchor = 0;
    ax.xAxis.limits.anchorAutomatic = true;
    ax.xAxis.limits.stepUnit = 0;
    if (ax.xLink.linkMode == ALink::CustomTicksAndLabels)
        ax.xLink.linkMode = ALink::TicksAndLabels;
    follow(ax.xLink, ax.xAxis, lim.x, ax.x2Axis, lim.x2);

    logCheck(ax.yAxis, lim.y, LogY);
    // A summary plot passes ZeroFloor for its columns; the other types scale to their data.
    failed |= scale(ax.yAxis, lim.y, datesOf(YId), summary ? ZeroFloor : 0);
    failed |= followY2Scaled();
    return failed;
}

bool Driver::polar()
{
    GeneralPlotOptions &g = s.generalOptions;
    for (Axis *a : {&ax.xAxis, &ax.yAxis, &ax.x2Axis, &ax.y2Axis})
        a->limits.stepUnit = 0;
    // Reversal and breaks are switched off because the radius runs outwards from the centre
    // without a gap.
    for (Axis *a : {&ax.xAxis, &ax.yAxis}) {
        a->position.reverseDirection = false;
        a->breakInfo.breakOn = false;
    }
    ax.xAxis.limits.setMinAuto();
    ax.xAxis.limits.anchorAutomatic = true;
    // XY data give no radius directly, so it is derived from the extents: with largest values of 3
    // in X and 4 in Y the maximum radius is 5. If either end of Y2 is fixed, the gathered Y extent
    // is kept.
    if (g.polarDataType == GeneralPlotOptions::XYPolarData && !ax.y2Axis.limits.isMinFixed()
        && !ax.y2Axis.limits.isMaxFixed()) {
        const double xM = std::max(lim.x.minimum, lim.x.maximum);
        const double yM = std::max(lim.y.minimum, lim.y.maximum);
        const double r = std::sqrt(xM * xM + yM * yM);
        const double xm = std::min(lim.x.minimum, lim.x.maximum);
        const double ym = std::min(lim.y.minimum, r);
        const double r0 = std::sqrt(xm * xm + ym * ym);
        lim.y.maximum = ScaleRules::finiteValue(r);
        lim.y.minimum = ScaleRules::finiteValue(r0);
        // With every radius at 0 there is no range to scale, so the branch stops before touching
        // the axes further.
        if (ScaleRules::nearlyEqual(lim.y.minimum, lim.y.maximum) && lim.y.maximum == 0)
            return true;
    }
    logCheck(ax.yAxis, lim.y, LogY);
    bool failed = scale(ax.yAxis, lim.y, {}, ZeroFloor);
    if (ax.yLink.linkMode == ALink::CustomTicksAndLabels)
        ax.yLink.linkMode = ALink::TicksAndLabels;
    follow(ax.yLink, ax.yAxis, lim.y, ax.y2Axis, lim.y2);
    ax.xAxis.position.scaleType = AxisPosition::LinearScale;

    // A square grid is drawn with X as a second radius, so it reuses the scaled Y limits. That is
    // why Y is scaled first. On a circular grid X is the angle, 0 to 360.
    if (g.polarGridType == GeneralPlotOptions::SquarePolarGrid) {
        lim.x = lim.y;
    } else {
        ALimits &x = lim.x;
        x.minimum = 0;
        x.maximum = 360;
        x.anchor = 0;
        const int tickMode = ax.xAxis.majorTics.tickMode;
        // A fixed count divides a quarter turn: a count of 3 gives a step of 360 / 12 = 30
        // degrees.
        if (tickMode == ATics::FixedCount && ax.xAxis.majorTics.count > 0) {
            x.majorStep = 360.0 / (4.0 * ax.xAxis.majorTics.count);
            x.intervalCount = ScaleRules::toCount(ax.xAxis.majorTics.count);
        } else if (tickMode == ATics::FixedInterval && ax.xAxis.majorTics.step > 0
                   && std::isfinite(ax.xAxis.majorTics.step)) {
            // The count is cut to whole steps: a step of 50 fits 7 times into 360, leaving 10
            // degrees over.
            x.majorStep = ax.xAxis.majorTics.step;
            x.intervalCount = ScaleRules::toCount(std::trunc(360.0 / x.majorStep));
        } else {
            x.majorStep = 30;
            x.intervalCount = 12;
        }
    }
    // X did not go through the automatic scaling, so its results are copied to the axis by hand,
    // working limits and tic count included.
    ax.xAxis.limits.minimum = lim.x.minimum;
    ax.xAxis.limits.maximum = lim.x.maximum;
    ax.xAxis.limits.workingMinimum = lim.x.minimum;
    ax.xAxis.limits.workingMaximum = lim.x.maximum;
    ax.xAxis.limits.intervalCount = lim.x.intervalCount;
    ax.xAxis.majorTics.count = lim.x.intervalCount;
    ax.xAxis.limits.majorStep = lim.x.majorStep;
    ax.xAxis.limits.anchor = lim.x.anchor;
    // X2 follows X in the same link mode as Y2 follows Y. The mode is already free of
    // CustomTicksAndLabels, as follow requires.
    ax.xLink.linkMode = ax.yLink.linkMode;
    follow(ax.xLink, ax.xAxis, lim.x, ax.x2Axis, lim.x2);
    return failed;
}

bool Driver::probability()
{
    const bool xy = type == PlotType::XYProbability;
    int n = 0;
    if (xy) {
        // Percentages have to lie strictly between 0 and 100, since the normal quantile is
        // infinite at both ends.
        if (lim.x.minimum <= 0 || lim.x.maximum >= 100) {
            showMessage(ProbabilityOutside);
            return true;
        }
    } else {
        // The longest column decides, because more rows push the outermost points further into the
        // tails.
        for (const QVector<int> &counts : work.rowCounts)
            for (int c : counts)
                n = std::max(n, c);
    }
    Axis &x = ax.xAxis;
    x.position.scaleType = AxisPosition::LinearScale;
    x.limits.stepUnit = 0;
    lim.x.stepUnit = 0;
    bool failed = false;
    const bool percent = AxisFrame::usesPercentProbabilityScale(s);
    if (percent) {
        if (!x.limits.anchorAutomatic)
            lim.x.anchor = x.limits.anchor;
        // A fixed limit is clamped to 0 to 100 and written back through the reference, so an
        // entered 150 shows as 100 on the axis too. An automatic limit is left as it is and the
        // default returned.
        auto clampFixed = [](bool fixed, double &v, double otherwise) {
            if (!fixed)
                return otherwise;
            v = std::max(0.0, std::min(100.0, v));
            return v;
        };
        lim.x.minimum = clampFixed(x.limits.isMinFixed(), x.limits.minimum, 0);
        lim.x.maximum = clampFixed(x.limits.isMaxFixed(), x.limits.maximum, 100);
        failed |= autoScaleBrokenAxis(x, lim.x, {}, BothFixed);
    } else {
        lim.x.anchor = 0;
        lim.x.majorStep = 1.0;
        // Positions on this scale are standard normal quantiles. The usual range, 0.0001 to
        // 0.9999, runs from about -3.72 to 3.72; data further out, or more than 5500 rows, widen
        // it to about -4.26 to 4.26.
        const bool wide = xy ? (lim.x.minimum < 0.01 || lim.x.maximum > 99.99) : n > 5500;
        const double p = wide ? 1e-5 : 0.0001;
        lim.x.minimum = normalQuantile(p);
        lim.x.maximum = normalQuantile(1 - p);
        const double lowest = normalQuantile(1e-6);
        const double highest = normalQuantile(0.999999);
        // Limits are held within about -4.75 to 4.75. For an automatic limit this has no lasting
        // effect, as the lines below replace it by the default.
        x.limits.minimum = std::max(x.limits.minimum, lowest);
        x.limits.maximum = std::min(x.limits.maximum, highest);
        if (x.limits.isMinFixed())
            lim.x.minimum = x.limits.minimum;
        else
            x.limits.minimum = lim.x.minimum;
        if (x.limits.isMaxFixed())
            lim.x.maximum = x.limits.maximum;
        else
            x.limits.maximum = lim.x.maximum;
        lim.x.intervalCount =
            (lim.x.minimum < normalQuantile(0.0001) || lim.x.maximum > normalQuantile(0.9999)) ? 16 : 14;
        // run() leaves the X extents of probability plots unchecked, so crossed limits are caught
        // here, after fixed and automatic ends have been combined.
        if (x.limits.minimum > x.limits.maximum) {
            showMessage(XMinAboveMax);
            return true;
        }
        x.limits.workingMinimum = x.limits.minimum;
        x.limits.workingMaximum = x.limits.maximum;
        x.limits.intervalCount = lim.x.intervalCount;
        x.majorTics.count = lim.x.intervalCount;
        x.limits.majorStep = lim.x.majorStep;
        x.limits.anchor = lim.x.anchor;
        ABreakInfo &brk = x.breakInfo;
        if (brk.breakOn) {
            brk.postBreakStepUnit = 0;
            // A break stays on only when it lies strictly inside the range; one touching either
            // end would leave an empty part.
            if (lim.x.minimum >= brk.omitFrom || brk.omitTo >= lim.x.maximum) {
                brk.breakOn = false;
            } else {
                brk.postBreakScaleType = x.position.scaleType;
                brk.postBreakMajorStep = lim.x.majorStep;
                // Adding 0.5 before the floor rounds to the nearest count: from 1 to 3.72 with a
                // step of 1, 2.72 becomes 3 intervals.
                brk.postBreakMajorCount = std::floor((x.limits.maximum - brk.omitTo) / lim.x.majorStep + 0.5);
            }
        }
    }
    if (percent && ax.xLink.linkMode == ALink::CustomTicksAndLabels)
        ax.xLink.linkMode = ALink::TicksAndLabels;
    if (followLink(ax.xLink, ax.xAxis, lim.x, ax.x2Axis, lim.x2, true))
        failed |= scale(ax.x2Axis, lim.x2, {}, 0);

    logCheck(ax.yAxis, lim.y, LogY);
    failed |= scale(ax.yAxis, lim.y, datesOf(YId), 0);
    failed |= followY2Scaled();
    return failed;
}

} // namespace

bool scaleAxesForPlot(PlotSettings &s, const PlotDataSelection &sel, PlotRebuildWork &work, int mode,
                      bool isTemplate, PlotExtentsRoutines &routines)
{
    return Driver(s, sel, work, mode, isTemplate, routines).run();
}
