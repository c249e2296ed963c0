#include "plottypes/PlotSegmentRunner.h"

#include "plot/AxisFrame.h"
#include "plot/PlotTypes.h"
#include "plottypes/PlotBuildContext.h"

#include <QVector>

namespace {

Axis &axisRecord(PlotSettings &s, int axis)
{
    switch (axis) {
    case AxisFrame::YAxis: return s.axes.yAxis;
    case AxisFrame::Y2Axis: return s.axes.y2Axis;
    case AxisFrame::X2Axis: return s.axes.x2Axis;
    default: return s.axes.xAxis;
    }
}

ALimits &extentsOf(Limits &l, int axis)
{
    switch (axis) {
    case AxisFrame::YAxis: return l.y;
    case AxisFrame::Y2Axis: return l.y2;
    case AxisFrame::X2Axis: return l.x2;
    default: return l.x;
    }
}

// The frame side the break split passes for an axis: bar types turn
// their frame without the swap flag.
int splitSide(const PlotSettings &s, int axis)
{
    const bool swapped = AxisFrame::axesSwapped(s);
    switch (axis) {
    case AxisFrame::XAxis: return swapped ? 1 : 0;
    case AxisFrame::YAxis: return swapped ? 0 : 1;
    case AxisFrame::X2Axis: return swapped ? 3 : 2;
    default: return swapped ? 2 : 3;
    }
}

bool isBroken(PlotSettings &s, int axis)
{
    return axisRecord(s, axis).breakInfo.breakOn;
}

// One segment: its rectangle and which part (0 whole, 1 before, 2 after the
// break) of each axis it shows.
struct Segment
{
    QRectF rect;
    int xPart = 0;
    int yPart = 0;
};

void limitToPart(Axis &axis, ALimits &extents, int part)
{
    if (part == 1) {
        axis.limits.maximum = axis.breakInfo.omitFrom;
        extents.maximum = axis.breakInfo.omitFrom;
    } else if (part == 2) {
        axis.limits.minimum = axis.breakInfo.omitTo;
        extents.minimum = axis.breakInfo.omitTo;
        axis.position.scaleType = axis.breakInfo.postBreakScaleType;
    }
}

} // namespace

int PlotSegmentRunner::run(PlotBuildContext &ctx, const Worker &worker)
{
    PlotSettings &s = ctx.settings;
    const int type = s.plotType;
    const bool secondY = type == PlotType::DoubleY || type == PlotType::DoubleXY;
    const bool secondX = type == PlotType::DoubleX || type == PlotType::DoubleXY;
    const QRectF frame = s.axisFrameRect();

    const bool broken = isBroken(s, AxisFrame::XAxis) || isBroken(s, AxisFrame::YAxis)
        || (secondY && isBroken(s, AxisFrame::Y2Axis)) || (secondX && isBroken(s, AxisFrame::X2Axis));
    if (!broken) {
        s.setFrameValues(frame);
        return worker(frame, AllAxes, ctx.work.variableCounter);
    }

    const PartWorker pass = [&worker](const QRectF &rect, int bits, Parts, int &counter) {
        return worker(rect, bits, counter);
    };
    int stop = runAxisPair(ctx, pass, AxisFrame::XAxis, AxisFrame::YAxis, X | Y, true);
    if (!stop) {
        if (type == PlotType::DoubleY)
            stop = runAxisPair(ctx, pass, AxisFrame::XAxis, AxisFrame::Y2Axis, X | Y2, false);
        else if (type == PlotType::DoubleX)
            stop = runAxisPair(ctx, pass, AxisFrame::X2Axis, AxisFrame::YAxis, X2 | Y, false);
        else if (type == PlotType::DoubleXY)
            stop = runAxisPair(ctx, pass, AxisFrame::X2Axis, AxisFrame::Y2Axis, X2 | Y2, false);
    }
    s.setFrameValues(s.axisFrameRect());
    return stop;
}

int PlotSegmentRunner::runAxisPair(PlotBuildContext &ctx, const PartWorker &worker, int xAxis, int yAxis,
                                   int axisBits, bool firstPass)
{
    PlotSettings &s = ctx.settings;
    const QRectF frame = s.axisFrameRect();
    const Axis savedX = axisRecord(s, xAxis);
    const Axis savedY = axisRecord(s, yAxis);
    const Limits savedExtents = ctx.work.extents;

    const bool xBroken = savedX.breakInfo.breakOn;
    const bool yBroken = savedY.breakInfo.breakOn;
    QRectF x1 = frame, x2 = frame, y1 = frame, y2 = frame;
    if (xBroken)
        AxisFrame::splitAxisAtBreak(s, frame, x1, x2, xAxis, splitSide(s, xAxis), false);
    if (yBroken)
        AxisFrame::splitAxisAtBreak(s, frame, y1, y2, yAxis, splitSide(s, yAxis), false);

    QVector<Segment> segments;
    if (xBroken && yBroken) {
        segments = {{x1 & y1, 1, 1}, {x1 & y2, 1, 2}, {x2 & y1, 2, 1}, {x2 & y2, 2, 2}};
    } else if (xBroken) {
        segments = {{x1, 1, 0}, {x2, 2, 0}};
    } else if (yBroken) {
        segments = {{y1, 0, 1}, {y2, 0, 2}};
    } else {
        segments = {{frame, 0, 0}};
    }

    int stop = 0;
    for (int i = 0; i < segments.size() && !stop; ++i) {
        const Segment &p = segments.at(i);
        axisRecord(s, xAxis) = savedX;
        axisRecord(s, yAxis) = savedY;
        ctx.work.extents = savedExtents;
        limitToPart(axisRecord(s, xAxis), extentsOf(ctx.work.extents, xAxis), p.xPart);
        limitToPart(axisRecord(s, yAxis), extentsOf(ctx.work.extents, yAxis), p.yPart);
        int counter = 0;
        s.setFrameValues(p.rect);
        stop = worker(p.rect, axisBits, Parts{p.xPart, p.yPart}, counter);
        if (i == 0 && firstPass)
            ctx.work.variableCounter = counter;
    }
    axisRecord(s, xAxis) = savedX;
    axisRecord(s, yAxis) = savedY;
    ctx.work.extents = savedExtents;
    return stop;
}
