/*
 * Scales an axis through a work record that starts as the data's extent and ends as the rounded
 * range, steps and counts, which are then copied into the axis. checkAxisExtent has to run before
 * autoScaleAxis, because the latter writes the record's limits over the axis's own, fixed ones
 * included. A broken axis is scaled up to three times from the same input: whole, before the break
 * and after it, with the whole result kept as the fallback. applyAxisLink stands apart and derives
 * a second axis from a primary one.
 */
#include "axes/AxisAutoScale.h"

#include "axes/IntegerScale.h"
#include "axes/LinearScale.h"
#include "axes/LogScale.h"
#include "axes/ScaleRules.h"
#include "axes/TimeScale.h"
#include "data/AbstractDataColumn.h"
#include "data/Worksheet.h"
#include "plot/ALink.h"
#include "plot/Axis.h"
#include "plot/Limits.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotQueries.h"

#include <algorithm>
#include <cmath>

namespace AxisAutoScale {

namespace {

void widen(ALimits &l, double lo, double hi)
{
    // An inverted pair, or one holding a NaN, fails this test and leaves the limits as they were.
    if (lo <= hi) {
        l.minimum = std::min(l.minimum, lo);
        l.maximum = std::max(l.maximum, hi);
    }
}

// The values of one column over rows first .. first + count - 1.
void columnExtent(const Worksheet &w, int column, int first, int count, bool absolute, double &lo, double &hi)
{
    lo = AbstractDataColumn::noMinimum;
    hi = AbstractDataColumn::noMaximum;
    if (column < 0 || column >= w.columnCount() || count <= 0)
        return;
    w.column(column)->minMax(first, count, lo, hi, absolute);
}

// The scale type of the part after a break, from the break's code.
int upperScaleType(const Axis &axis)
{
    switch (axis.breakInfo.postBreakIntervalChoice) {
    case ABreakInfo::LinearScale: return 0;
    case ABreakInfo::Log10Scale: return 1;
    case ABreakInfo::NaturalLogScale: return 2;
    case ABreakInfo::Log2Scale: return 3;
    default: return axis.position.scaleType;
    }
}

int countOf(double v)
{
    return int(ScaleRules::toCount(v));
}

} // namespace

bool checkAxisExtent(const Axis &axis, ALimits &work)
{
    // Data 3 to 47 with a fixed minimum of 10 becomes 10 to 47; a fixed minimum of 50 gives 50 to
    // 47 and returns true.
    if (axis.limits.isMinFixed())
        work.minimum = axis.limits.minimum;
    if (axis.limits.isMaxFixed())
        work.maximum = axis.limits.maximum;
    if (!axis.limits.anchorAutomatic)
        work.anchor = axis.limits.anchor;
    return work.minimum > work.maximum;
}

AxisScaleFlags dateScaleFlags(const PlotSettings &s, const PlotDataSelection &selection, int axisId)
{
    short code = 0;
    bool timeFormat = false;
    AxisScaleFlags kind;
    kind.setFlag(AxisScaleFlag::Date, PlotQueries::dateColumnFormatForAxis(s, selection, axisId, code, timeFormat));
    kind.setFlag(AxisScaleFlag::TimeFormat, timeFormat);
    return kind;
}

bool autoScaleAxis(Axis &axis, ALimits &work, AxisScaleFlags kind, int extraFlags)
{
    const bool text = kind.testFlag(AxisScaleFlag::Text);
    const bool date = kind.testFlag(AxisScaleFlag::Date);
    const bool timeFormat = kind.testFlag(AxisScaleFlag::TimeFormat);
    axis.limits.restoreWorkingLimits();
    work.majorStep = 1.0;
    bool failed = false;
    const int scaleType = axis.position.scaleType;
    if (isLogScaleType(scaleType)) {
        work.stepUnit = 0;
        work.anchor = 1.0;
        // Rounding works on copies so that a limit the user fixed keeps its value in the work
        // record. If a fixed minimum of 3 were rounded to 1, work.minimum would stay 3 and
        // workingMinimum would take the 1, with a flag that stops the copying further down from
        // overwriting it.
        double lo = work.minimum;
        double hi = work.maximum;
        qint16 count = 0;
        if (scaleType == AxisPosition::Log10Scale)
            roundLimitsLog10(lo, hi, count);
        else if (scaleType == AxisPosition::NaturalLogScale)
            roundLimitsLn(lo, hi, count);
        else
            roundLimitsLog2(lo, hi, count);
        work.intervalCount = count;
        if (axis.limits.isMinFixed()) {
            axis.limits.workingMinimum = lo;
            axis.limits.flags = qint16(axis.limits.flags | ALimits::WorkingMinOverridden);
        } else {
            work.minimum = lo;
        }
        if (axis.limits.isMaxFixed()) {
            axis.limits.workingMaximum = hi;
            axis.limits.flags = qint16(axis.limits.flags | ALimits::WorkingMaxOverridden);
        } else {
            work.maximum = hi;
        }
    } else {
        work.intervalCount = 0;
        const int tickMode = ScaleRules::tickModeOf(axis.majorTics.tickMode);
        if (tickMode == ScaleRules::ByCount) {
            work.intervalCount = ScaleRules::toCount(axis.majorTics.count);
        } else if (tickMode == ScaleRules::ByStep) {
            work.majorStep = axis.majorTics.step;
            work.stepUnit = axis.limits.stepUnit;
        }
        const bool automaticOrigin = axis.limits.anchorAutomatic;
        // The scaling sees only the user's fixed bits in the flags; the record's own flags come
        // back afterwards.
        const qint16 ownFlags = work.flags;
        if (text) {
            work.flags = qint16(axis.limits.flags & (ALimits::MinFixed | ALimits::MaxFixed));
            failed = autoScaleInteger(work, 0, tickMode, automaticOrigin);
        } else if (date && !timeFormat) {
            work.flags = qint16(axis.limits.flags & (ALimits::MinFixed | ALimits::MaxFixed));
            failed = autoScaleTime(work, extraFlags, tickMode, automaticOrigin);
        } else {
            // Linear scaling has no calendar unit, so one loaded for a fixed step is dropped here.
            work.stepUnit = 0;
            work.flags = qint16(axis.limits.flags & (ALimits::MinFixed | ALimits::MaxFixed));
            failed = autoScaleLinear(work, extraFlags, tickMode, automaticOrigin);
        }
        work.flags = ownFlags;
    }
    // The results are copied even when scaling failed, so a caller that needs the old axis must
    // keep its own copy.
    axis.limits.minimum = work.minimum;
    axis.limits.maximum = work.maximum;
    if (!axis.limits.isWorkingMinOverridden())
        axis.limits.workingMinimum = work.minimum;
    if (!(axis.limits.flags & ALimits::WorkingMaxOverridden))
        axis.limits.workingMaximum = work.maximum;
    axis.majorTics.count = work.intervalCount;
    axis.limits.intervalCount = work.intervalCount;
    axis.limits.majorStep = work.majorStep;
    axis.limits.stepUnit = work.stepUnit;
    axis.limits.anchor = work.anchor;
    return failed;
}

bool autoScaleBrokenAxis(Axis &axis, ALimits &work, AxisScaleFlags kind, int extraFlags)
{
    if (!axis.breakInfo.breakOn)
        return autoScaleAxis(axis, work, kind, extraFlags);

    // Each part is scaled from the untouched input, because autoScaleAxis overwrites both the axis
    // and the work record.
    const Axis axisIn = axis;
    const ALimits workIn = work;
    bool failed = autoScaleAxis(axis, work, kind, extraFlags);
    ABreakInfo &brk = axis.breakInfo;
    // The break has to lie strictly inside the scaled range. On 0 to 100 a break from 20 to 60
    // stays, while one starting at 0 is switched off and the axis keeps its whole scaling. The
    // negated comparisons also drop a break with a NaN edge.
    if (failed || !(axis.limits.minimum < brk.omitFrom) || !(brk.omitTo < axis.limits.maximum)) {
        brk.breakOn = false;
        return failed;
    }
    const Axis whole = axis;
    const ALimits wholeWork = work;

    // The part before the break.
    Axis lower = axisIn;
    ALimits lowerWork = workIn;
    lower.limits.maximum = brk.omitFrom;
    lower.limits.setMaxFixed();
    // Data that starts at or after the break gives this part no usable minimum, so it takes that
    // of the whole scaling. Data 50 to 90, a break from 20 to 40 and a whole range of 0 to 100
    // make this part 0 to 20.
    if (workIn.minimum >= brk.omitFrom) {
        lower.limits.minimum = whole.limits.minimum;
        lower.limits.setMinFixed();
    }
    // Carries the limits fixed above into the work record, which is where autoScaleAxis reads
    // them.
    checkAxisExtent(lower, lowerWork);
    failed = autoScaleAxis(lower, lowerWork, kind, extraFlags);
    if (!failed) {
        axis.limits.minimum = lower.limits.minimum;
        axis.limits.workingMinimum = lower.limits.workingMinimum;
        axis.majorTics.count = lower.majorTics.count;
        axis.limits.intervalCount = lower.limits.intervalCount;
        axis.limits.majorStep = lower.limits.majorStep;
        axis.limits.anchor = lower.limits.anchor;
        axis.limits.stepUnit = lower.limits.stepUnit;
        work.minimum = lowerWork.minimum;
        work.intervalCount = lowerWork.intervalCount;
        work.majorStep = lowerWork.majorStep;
        work.anchor = lowerWork.anchor;
        work.stepUnit = lowerWork.stepUnit;

        // The part after it.
        Axis upper = axisIn;
        ALimits upperWork = workIn;
        upper.limits.minimum = brk.omitTo;
        upper.limits.setMinFixed();
        upper.limits.anchorAutomatic = false;
        upper.limits.anchor = axis.limits.anchor;
        upper.limits.stepUnit = brk.postBreakStepUnit;
        // The mirror case: data 5 to 30 with a break from 40 to 60 on 0 to 100 makes this part 60
        // to 100.
        if (brk.omitTo >= workIn.maximum) {
            upper.limits.maximum = whole.limits.maximum;
            upper.limits.setMaxFixed();
        }
        upper.breakInfo.breakOn = false;
        int type = upperScaleType(axisIn);
        // upperWork does not hold the fixed limits yet, so a fixed maximum is read from the axis.
        const double partMax = upper.limits.isMaxFixed() ? upper.limits.maximum : upperWork.maximum;
        // A logarithmic part needs both ends above zero, values that are not categories, and
        // LogAfterBreak from the caller. Otherwise it becomes linear and the changed choice is
        // stored in the break; if the part then fails, restoring the whole axis undoes that.
        if (isLogScaleType(type)
            && (kind.testFlag(AxisScaleFlag::Text) || brk.omitTo <= 0 || partMax <= 0
                || !kind.testFlag(AxisScaleFlag::LogAfterBreak))) {
            type = 0;
            brk.postBreakIntervalChoice = ABreakInfo::LinearScale;
        }
        upper.position.scaleType = qint16(type);
        // In the break's major tick mode 1 is automatic, 2 a fixed step and anything else a fixed
        // count cut to a whole number, so 5.9 is taken as 5. A logarithmic part ignores these
        // settings.
        if (!isLogScaleType(type)) {
            if (brk.postBreakMajorTickMode == 1) {
                upper.majorTics.tickMode = ATics::AutomaticTicks;
            } else if (brk.postBreakMajorTickMode == 2) {
                upper.majorTics.tickMode = ATics::FixedInterval;
                upper.majorTics.step = brk.postBreakMajorStep;
            } else {
                upper.majorTics.tickMode = ATics::FixedCount;
                upper.majorTics.count = countOf(std::trunc(brk.postBreakMajorCount));
            }
            if (brk.postBreakMinorTickMode == 0)
                upper.minorTics.count = countOf(std::trunc(brk.postBreakMinorCount));
        }
        checkAxisExtent(upper, upperWork);
        failed = autoScaleAxis(upper, upperWork, kind, extraFlags);
        if (!failed) {
            axis.limits.maximum = upper.limits.maximum;
            axis.limits.workingMaximum = upper.limits.workingMaximum;
            work.maximum = upperWork.maximum;
            // The axis's own tick and limit fields describe the first part, so the second part's
            // results are kept in the break.
            brk.postBreakMajorCount = upper.limits.intervalCount;
            brk.postBreakMinorCount = upper.minorTics.count;
            brk.postBreakMajorStep = upper.limits.majorStep;
            brk.postBreakScaleType = qint16(type);
            brk.postBreakStepUnit = upper.limits.stepUnit;
            // With the minimum fixed at omitTo, logarithmic scaling leaves its rounded value only
            // in workingMinimum.
            if (isLogScaleType(type))
                brk.postBreakWorkingMinimum = upper.limits.workingMinimum;
            return false;
        }
    }
    // Reached only when a part failed: the changes made since the whole scaling are thrown away.
    axis = whole;
    work = wholeWork;
    axis.breakInfo.breakOn = false;
    return failed;
}

void applyAxisLink(ALink &link, const Axis &primary, Axis &secondary)
{
    const Axis own = secondary;
    switch (link.linkMode) {
    case ALink::NoTicksNoLabels:
    case ALink::TicksAndLabels:
        secondary = primary;
        break;
    case ALink::TicksNoLabels:
        secondary = primary;
        secondary.position.labelPlacement = AxisPosition::NoLabels;
        break;
    case ALink::CustomTicksAndLabels: {
        const bool log = primary.isLogarithmic();
        // A linear link with linearB 1.8 and linearA 32 maps 0 to 100 onto 32 to 212.
        auto map = [&](double v) {
            return log ? link.powerA * std::pow(v, link.powerB) : link.linearB * v + link.linearA;
        };
        secondary.position.scaleType = primary.position.scaleType;
        double lo = map(primary.limits.minimum);
        double hi = map(primary.limits.maximum);
        bool reverse = primary.position.reverseDirection;
        // A falling link swaps the ends: linearB -1 and linearA 0 turn 0 to 10 into 0 to -10,
        // stored as -10 to 0 with the direction flipped so that matching values stay opposite each
        // other.
        if (lo > hi) {
            std::swap(lo, hi);
            reverse = !reverse;
        }
        secondary.position.reverseDirection = reverse;
        secondary.limits.minimum = ScaleRules::finiteValue(lo);
        secondary.limits.maximum = ScaleRules::finiteValue(hi);
        secondary.limits.setMinMaxFixed();
        const double b0 = map(primary.breakInfo.omitFrom);
        const double b1 = map(primary.breakInfo.omitTo);
        secondary.breakInfo.omitFrom = std::min(b0, b1);
        secondary.breakInfo.omitTo = std::max(b0, b1);
        break;
    }
    default:
        return;
    }
    // The second axis keeps where and how it is drawn.
    const AxisPosition derived = secondary.position;
    secondary.position = own.position;
    secondary.position.scaleType = derived.scaleType;
    secondary.position.labelPlacement = derived.labelPlacement;
    secondary.position.reverseDirection = derived.reverseDirection;
    secondary.labelFormat = own.labelFormat;
    secondary.limits.stepUnit = own.limits.stepUnit;
}

void gatherAxisExtents(const PlotDataSelection &selection, const QVector<QVector<int>> &rowCounts, int mode,
                       Limits &extents, bool absolute)
{
    // The extents are only widened, so the caller must give them their starting values; entries
    // without row counts or a sheet add nothing.
    for (int e = 0; e < selection.count() && e < rowCounts.size(); ++e) {
        const Worksheet *w = selection.sheetOf(e);
        if (!w)
            continue;
        const PlotDataSelectionEntry &entry = selection.entries[e];
        const QVector<int> &counts = rowCounts[e];
        auto countOfColumn = [&](int column) { return column >= 0 && column < counts.size() ? counts[column] : 0; };
        const int used = entry.usedColumns();
        double lo = 0;
        double hi = 0;
        if (mode == 1) {
            for (int s = 0; s < used; ++s) {
                const int c = entry.columns[size_t(s)];
                columnExtent(*w, c, entry.firstRow, countOfColumn(c), absolute, lo, hi);
                widen(extents.y, lo, hi);
            }
            continue;
        }
        if (used < 1)
            continue;
        const int xColumn = entry.columns[0];
        // The x column's row count governs the whole entry, so with 10 x rows and 15 y rows the
        // last five y values are left out.
        const int rows = countOfColumn(xColumn);
        columnExtent(*w, xColumn, entry.firstRow, rows, absolute, lo, hi);
        // Mode 4 splits groups between x and x2, mode 3 splits columns between y and y2, and mode
        // 5 does both.
        const bool secondX = (mode == 4 || mode == 5) && selection.isSecondXGroup(e);
        widen(secondX ? extents.x2 : extents.x, lo, hi);
        for (int s = 1; s < used; ++s) {
            columnExtent(*w, entry.columns[size_t(s)], entry.firstRow, rows, absolute, lo, hi);
            const bool onY2 = (mode == 3 || mode == 5) && selection.columnFlag(e, s);
            widen(onY2 ? extents.y2 : extents.y, lo, hi);
        }
    }
}

} // namespace AxisAutoScale
