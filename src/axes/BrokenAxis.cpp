#include "axes/BrokenAxis.h"

#include "plot/AxisFrame.h"
#include "plot/PlotSettings.h"

#include <cmath>
#include <limits>

namespace BrokenAxis {

namespace {

qint32 wholeCount(double v)
{
    if (!std::isfinite(v))
        return 0;
    const double limit = std::numeric_limits<qint32>::max();
    return qint32(std::trunc(std::fmax(-limit, std::fmin(limit, v))));
}

} // namespace

bool isDrawn(const PlotSettings &s, const Axis &axis)
{
    return axis.breakInfo.breakOn && AxisFrame::hasAxisBreak(s);
}

Axis partBefore(const Axis &axis)
{
    Axis part = axis;
    part.limits.maximum = axis.breakInfo.omitFrom;
    return part;
}

Axis partAfter(const Axis &axis)
{
    const ABreakInfo &b = axis.breakInfo;
    Axis part = axis;
    part.position.scaleType = b.postBreakScaleType;
    part.limits.minimum = b.omitTo;
    part.limits.majorStep = b.postBreakMajorStep;
    part.majorTics.count = wholeCount(b.postBreakMajorCount);
    part.minorTics.count = wholeCount(b.postBreakMinorCount);
    part.limits.stepUnit = b.postBreakStepUnit;
    part.limits.workingMinimum = b.postBreakWorkingMinimum;
    // The scaling fixes the part's minimum at the break end, so a
    // logarithmic part always starts its powers at its working minimum;
    // the whole axis's flag says nothing about the part.
    if (part.isLogarithmic() && b.postBreakWorkingMinimum > 0)
        part.limits.flags = qint16(part.limits.flags | ALimits::WorkingMinOverridden);
    else
        part.limits.flags = qint16(part.limits.flags & ~ALimits::WorkingMinOverridden);
    return part;
}

} // namespace BrokenAxis
