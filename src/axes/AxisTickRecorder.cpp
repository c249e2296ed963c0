/*
 * Turns scaled axes into tick strokes in a display list. drawAxes picks the axes the plot type or
 * a link calls for and gives each a frame side; drawAxisTicksWithBreak splits an axis with a drawn
 * break in two. recordAxisTicks then asks AxisTickValues for positions along the axis, and
 * recordTick turns a position into a line. The axes must be scaled beforehand, since nothing here
 * computes limits. Pen, width and colour are state of the list, so they are set before the strokes
 * and reset at the end.
 */
#include "axes/AxisTickRecorder.h"

#include "core/AppServices.h"
#include "core/ColorPalette.h"
#include "plot/AxisFrame.h"
#include "axes/AxisTickValues.h"
#include "axes/BrokenAxis.h"
#include "plot/PlotDisplayList.h"
#include "plot/PlotSettings.h"
#include "plot/PlotTypes.h"

namespace {

bool isVerticalSide(int side)
{
    return side == AxisFrame::Left || side == AxisFrame::Right;
}

// Outside ticks point away from the frame: down, left, up, right.
double outwardSign(int side)
{
    return side == AxisFrame::Bottom || side == AxisFrame::Right ? 1.0 : -1.0;
}

bool drawsSecondY(const PlotSettings &s)
{
    // A Bubble plot keeps its sizes on Y2, so that axis gets no ticks unless it is linked to Y.
    const int t = s.plotType;
    return (t != PlotType::Bubble && plotTypeHasSecondY(t)) || s.axes.yLink.linkMode > 0;
}

bool drawsSecondX(const PlotSettings &s)
{
    const int t = s.plotType;
    return t == PlotType::DoubleX || t == PlotType::DoubleXY || s.axes.xLink.linkMode > 0;
}

// The id whose plot-type rule says whether a logarithmic axis shows
// values: a Polar plot draws its Y axes in the X slots.
int valueScaleId(const PlotSettings &s, int axisId)
{
    if (s.plotType != PlotType::Polar)
        return axisId;
    if (axisId == AxisFrame::XAxis)
        return AxisFrame::YAxis;
    if (axisId == AxisFrame::X2Axis)
        return AxisFrame::Y2Axis;
    return axisId;
}

} // namespace

void AxisTickRecorder::drawAxes(PlotDisplayList &list, const PlotSettings &s)
{
    const AxisOptions &o = s.axes;
    const bool swapped = AxisFrame::axesSwapped(s);
    const bool polar = s.plotType == PlotType::Polar;
    const QRectF frame = s.axisFrameRect();
    list.recordPenNormal();
    list.recordLinePattern(0);

    // Swapping the axes changes the side but not the axis id, so Y keeps its own scale rules when
    // drawn along the side X normally has.
    drawAxisTicksWithBreak(list, s, frame, o.yAxis, swapped ? 0 : 1, AxisFrame::YAxis, o.yAxis.position.offset);
    if (drawsSecondY(s))
        drawAxisTicksWithBreak(list, s, frame, o.y2Axis, swapped ? 2 : 3, AxisFrame::Y2Axis,
                               o.y2Axis.position.offset);
    const Axis &x = polar ? o.yAxis : o.xAxis;
    drawAxisTicksWithBreak(list, s, frame, x, swapped ? 1 : 0, AxisFrame::XAxis, x.position.offset);
    if (drawsSecondX(s)) {
        const Axis &x2 = polar ? o.y2Axis : o.x2Axis;
        drawAxisTicksWithBreak(list, s, frame, x2, swapped ? 3 : 2, AxisFrame::X2Axis, x2.position.offset);
    }
    list.recordForeColorOnWhite(BlackColorIndex);
    list.recordPenNormal();
}

void AxisTickRecorder::drawAxisTicksWithBreak(PlotDisplayList &list, const PlotSettings &s, const QRectF &frame,
                                              const Axis &axis, int side, int axisId, const QPointF &offset)
{
    // An unbroken axis starts from the frame origin in the plot's dimensions, while each part of a
    // broken one starts from its own rectangle, so positions in both parts count from 0.
    if (!BrokenAxis::isDrawn(s, axis)) {
        recordAxisTicks(list, s, frame, axis, side, axisId, offset, s.dimensions.frameLeft, s.dimensions.frameTop);
        return;
    }
    QRectF before;
    QRectF after;
    AxisFrame::splitAxisAtBreak(s, frame, before, after, axisId, side, false);
    recordAxisTicks(list, s, before, BrokenAxis::partBefore(axis), side, axisId, offset, before.left(), before.top());
    recordAxisTicks(list, s, after, BrokenAxis::partAfter(axis), side, axisId, offset, after.left(), after.top());
}

void AxisTickRecorder::recordAxisTicks(PlotDisplayList &list, const PlotSettings &s, const QRectF &frame,
                                       const Axis &axis, int side, int axisId, const QPointF &offset, double originX,
                                       double originY)
{
    if (axis.isNoAxis())
        return;
    const bool polar = s.plotType == PlotType::Polar;
    const bool circular = polar && s.generalOptions.polarGridType == GeneralPlotOptions::CircularPolarGrid;
    // A circular grid shows ticks in the Y slot alone; the remaining slots are dropped here even
    // though drawAxes calls for them.
    if (circular && axisId != AxisFrame::YAxis)
        return;
    const bool vertical = isVerticalSide(side);
    double L = vertical ? frame.height() : frame.width();
    const double C = vertical ? frame.width() : frame.height();
    double ox = originX + offset.x();
    const double oy = originY + offset.y();
    // A Polar plot ignores reversal, so Reversed and Mirrored do not occur together.
    const MarkPlacements along =
        !polar && axis.position.reverseDirection ? MarkPlacement::Reversed : MarkPlacements();
    const bool mirror = polar && !circular;
    if (polar) {
        // Positions run from the centre; a vertical axis counts them up
        // from the middle already once its length is halved.
        L /= 2;
        // A horizontal axis needs its origin moved to the middle. With a width of 200, L becomes
        // 100, a tick at 30 lands at 130 and its mirror image at 70.
        if (!vertical)
            ox += L;
    }

    const AxisOptions &o = s.axes;
    list.recordPenNormal();
    list.recordLineWidth(o.tickThickness, o.tickThickness > 100 ? 1 : 0);

    const bool majors = axis.majorTics.hasTicks();
    const bool minors = axis.minorTics.hasTicks();
    const AxisTickValues values = AxisTickValues::place(s, axis, axisId, valueScaleId(s, axisId), L,
                                                        AxisTickValues::tickMarksOf(axis), AxisTickValues::Use::Ticks);
    // Leaving before the group is opened keeps the begin and end records of the list paired.
    if (values.zeroStep) {
        appBeep();
        return;
    }

    // Tick lengths run across the axis.
    const double out = outwardSign(side);
    const auto length = [&](qint16 points) { return s.dimensions.internalLength(points, !vertical); };
    // Inside and outside ticks are separate strokes from the same point on the frame, with
    // opposite signs, so a tic set with both on crosses the axis. The second placement is used
    // just on a square polar grid.
    const auto draw = [&](const ATics &tics, const QVector<double> &positions, double inside, double outside) {
        for (double p : positions) {
            for (const MarkPlacements placement : {along, along | MarkPlacement::Mirrored}) {
                if (placement.testFlag(MarkPlacement::Mirrored) && !mirror)
                    break;
                if (tics.outsideTicks)
                    recordTick(list, p, side, out * outside, C, L, ox, oy, placement);
                if (tics.insideTicks)
                    recordTick(list, p, side, -out * inside, C, L, ox, oy, placement);
            }
        }
    };

    list.recordBeginGroup();
    if (majors) {
        list.recordForeColorOnWhite(axis.position.majorTickColor);
        draw(axis.majorTics, values.majorPositions, length(o.majorInsideTickLength), length(o.majorOutsideTickLength));
    }
    // The minor positions of a probability scale are not drawn, even with minor ticks switched on.
    if (minors && values.scale != AxisTickValues::Scale::Probability) {
        list.recordForeColorOnWhite(axis.position.minorTickColor);
        draw(axis.minorTics, values.minorPositions, length(o.minorInsideTickLength), length(o.minorOutsideTickLength));
    }
    list.recordEndGroup();
    list.recordPenNormal();
}

void AxisTickRecorder::recordTick(PlotDisplayList &list, double p, int side, double length, double cross,
                                  double axisLength, double originX, double originY, MarkPlacements placement)
{
    const bool reversed = placement.testFlag(MarkPlacement::Reversed);
    // Snapping hides small rounding differences at the ends: on a length of 1000, a position of 5
    // becomes 0 and 995 becomes 1000.
    if (p < EndSnap)
        p = 0;
    else if (p > axisLength - EndSnap)
        p = axisLength;
    // Mirroring comes after snapping, so a tick within 8 units of the centre counts as 0 and is
    // not drawn twice.
    if (placement.testFlag(MarkPlacement::Mirrored)) {
        if (p == 0)
            return;
        p = -p;
    }
    // Vertical coordinates grow downwards, so position 0 of a normal vertical axis is at the
    // frame's bottom, originY + axisLength; reversed, it is at originY.
    const double x = reversed ? originX + axisLength - p : originX + p;
    const double y = reversed ? originY + p : originY + axisLength - p;
    switch (side) {
    // Bottom and right lie a full cross length from the origin, while top and left start on it.
    // The sign of length already holds the direction.
    case AxisFrame::Bottom:
        list.recordMoveTo(x, originY + cross);
        list.recordLineTo(x, originY + cross + length);
        break;
    case AxisFrame::Top:
        list.recordMoveTo(x, originY);
        list.recordLineTo(x, originY + length);
        break;
    case AxisFrame::Left:
        list.recordMoveTo(originX, y);
        list.recordLineTo(originX + length, y);
        break;
    default:
        list.recordMoveTo(originX + cross, y);
        list.recordLineTo(originX + cross + length, y);
        break;
    }
}
