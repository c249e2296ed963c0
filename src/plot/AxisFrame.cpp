#include "plot/AxisFrame.h"

#include "core/GeometryHelpers.h"
#include "plot/PlotSettings.h"
#include "plot/PlotTypes.h"
#include "stats/NormalDistribution.h"

#include <algorithm>
#include <cmath>

namespace AxisFrame {

namespace {

constexpr double MinimumGapPoints = 2;
constexpr double MaximumGapShare = 0.95;
constexpr double MinimumPartPoints = 5;
constexpr double NearPlotMargin = 20;
constexpr int SummaryStatisticPoints = 7;

const Axis &axisById(const AxisOptions &o, int axis)
{
    switch (axis) {
    case XAxis: return o.xAxis;
    case YAxis: return o.yAxis;
    case Y2Axis: return o.y2Axis;
    default: return o.x2Axis;
    }
}

Axis &axisById(AxisOptions &o, int axis)
{
    return const_cast<Axis &>(axisById(static_cast<const AxisOptions &>(o), axis));
}

bool isYLike(int axis)
{
    return axis == YAxis || axis == Y2Axis;
}

bool isVerticalSide(int side)
{
    return side == Left || side == Right;
}

// An internal offset in page units: only the scale of the two rectangles
// matters for a vector.
QPointF internalToPageVector(const PlotSettings &s, const QPointF &v)
{
    const QRectF internal = s.dimensions.internalRect();
    const QRectF page = s.dimensions.pageRect;
    return mapPointBetweenRects(v, internal, page) - mapPointBetweenRects(QPointF(), internal, page);
}

QPointF pageToInternalVector(const PlotSettings &s, const QPointF &v)
{
    const QRectF internal = s.dimensions.internalRect();
    const QRectF page = s.dimensions.pageRect;
    return mapPointBetweenRects(v, page, internal) - mapPointBetweenRects(QPointF(), page, internal);
}

double finiteOrZero(double v)
{
    return std::isfinite(v) ? v : 0;
}

// How far along its perpendicular axis p an axis crossing at value v sits,
// from p's low end, over p's length L.
double crossingDistance(const PlotSettings &s, int axis, int against, double L)
{
    const Axis &p = axisById(s.axes, against);
    const double v = axisById(s.axes, axis).position.positionValue;
    double lo = p.limits.minimum;
    double hi = p.limits.maximum;
    int scaleType = p.position.scaleType;
    double origin = 0;
    double partLength = L;
    double value = v;

    if (hasAxisBreak(s) && p.breakInfo.breakOn) {
        const double start = p.breakInfo.omitFrom;
        const double end = p.breakInfo.omitTo;
        if (value > start && value < end)
            value = (value - start) / (end - start) < 0.5 ? start : end;
        const BreakParts parts = breakParts(s, against, L, isAxisVertical(s, against));
        if (value <= start) {
            partLength = parts.firstLength;
            hi = start;
        } else {
            partLength = parts.secondLength;
            origin = parts.secondStart;
            lo = end;
            scaleType = p.breakInfo.postBreakScaleType;
        }
    }

    double d = partLength / (hi - lo);
    double clipped = std::min(value, hi);
    const int type = s.plotType;
    if (isYLike(axis) && (type == PlotType::Probability || type == PlotType::XYProbability)
        && s.generalOptions.probabilityScale != 0) {
        clipped = std::min(hi, normalQuantile(value / 100));
        d *= std::max(clipped - lo, 0.0);
    } else if (p.limits.majorStep == 0) {
        d = 0;
    } else if (isLogScaleType(scaleType) && axisHasValueScale(s, against)) {
        // The ratio of two logarithms does not depend on the base.
        d = partLength * std::log(std::max(lo, clipped) / lo) / std::log(hi / lo);
    } else {
        d *= std::max(clipped, lo) - lo;
    }
    return finiteOrZero(d) + origin;
}

QPointF placeOne(const PlotSettings &s, int axis, int side, int against)
{
    const Axis &a = axisById(s.axes, axis);
    const QRectF f = s.axisFrameRect();
    const double W = f.width();
    const double H = f.height();
    if (a.isNoAxis())
        return QPointF();
    switch (a.position.positionMode) {
    case AxisPosition::PercentOfFrame: {
        const double p = a.position.positionPercent / 100;
        switch (side) {
        case Bottom: return QPointF(0, -p * H);
        case Top: return QPointF(0, p * H);
        case Left: return QPointF(p * W, 0);
        default: return QPointF(-p * W, 0);
        }
    }
    case AxisPosition::AtValue: {
        const double L = isVerticalSide(side) ? W : H;
        const double D = crossingDistance(s, axis, against, L);
        if (!axisById(s.axes, against).position.reverseDirection) {
            switch (side) {
            case Bottom: return QPointF(0, -D);
            case Top: return QPointF(0, L - D);
            case Left: return QPointF(D, 0);
            default: return QPointF(D - L, 0);
            }
        }
        switch (side) {
        case Bottom: return QPointF(0, D - L);
        case Top: return QPointF(0, D);
        case Left: return QPointF(L - D, 0);
        default: return QPointF(-D, 0);
        }
    }
    default:
        return QPointF();
    }
}

// The edge of the frame an axis's line lies on.
QRectF edgeLine(const QRectF &r, int side)
{
    switch (side) {
    case Bottom: return QRectF(r.left(), r.bottom(), r.width(), 0);
    case Left: return QRectF(r.left(), r.top(), 0, r.height());
    case Top: return QRectF(r.left(), r.top(), r.width(), 0);
    default: return QRectF(r.right(), r.top(), 0, r.height());
    }
}

} // namespace

bool axesSwapped(const PlotSettings &s)
{
    return plotAxesSwapped(s);
}

bool isAxisVertical(const PlotSettings &s, int axis)
{
    switch (axis) {
    case XAxis: case X2Axis:
        return axesSwapped(s);
    case YAxis: case Y2Axis:
        return !axesSwapped(s);
    default:
        return true;
    }
}

int axisSide(const PlotSettings &s, int axis)
{
    const int swap = axesSwapped(s) ? 1 : 0;
    switch (axis) {
    case XAxis: return swap;
    case YAxis: return 1 - swap;
    case X2Axis: return 2 + swap;
    default: return 3 - swap;
    }
}

bool hasAxisBreak(const PlotSettings &s)
{
    using namespace PlotType;
    const AxisOptions &o = s.axes;
    const bool xy = o.xAxis.breakInfo.breakOn || o.yAxis.breakInfo.breakOn;
    switch (s.plotType) {
    case DoubleY: case DoubleYColumn: case DoubleYBar:
        return xy || o.y2Axis.breakInfo.breakOn;
    case DoubleX:
        return xy || o.x2Axis.breakInfo.breakOn;
    case DoubleXY:
        return xy || o.y2Axis.breakInfo.breakOn || o.x2Axis.breakInfo.breakOn;
    case Line: case Scatter: case Probability: case StackColumn: case Column: case XYProbability:
    case HorizontalBar: case StackBar: case HighLow: case Step: case Function: case FloatingColumn:
    case FloatingBar: case Fill:
        return xy;
    case Box: case Percentile: case Dot: case SummaryColumn:
        return o.yAxis.breakInfo.breakOn;
    default:
        return false;
    }
}

bool axisAcceptsDates(const PlotSettings &s, int axis)
{
    if (axis < XAxis || axis > X2Axis)
        return false;
    if (isYLike(axis) && s.plotType == PlotType::SummaryColumn
        && s.generalOptions.summaryDisplay == SummaryStatisticPoints)
        return false;
    return axisCarriesDataValues(s.plotType, axis);
}

bool axisHasValueScale(const PlotSettings &s, int axis)
{
    using namespace PlotType;
    switch (s.plotType) {
    case None: case Line: case Scatter: case DoubleY: case HighLow: case DoubleX: case DoubleXY: case Step:
    case Function: case Fill: case Bubble:
        return true;
    case Box: case Probability: case Polar: case Column: case Percentile: case XYProbability:
    case HorizontalBar: case DoubleYColumn: case DoubleYBar: case Dot: case SummaryColumn: case FloatingColumn:
    case FloatingBar:
        return isYLike(axis);
    default:
        return false;
    }
}

bool usesNormalProbabilityScale(const PlotSettings &s)
{
    return s.generalOptions.probabilityScale == 1;
}

bool usesPercentProbabilityScale(const PlotSettings &s)
{
    return !usesNormalProbabilityScale(s);
}

BreakParts breakParts(const PlotSettings &s, int axis, double length, bool vertical)
{
    const ABreakInfo &b = axisById(s.axes, axis).breakInfo;
    const double gap = std::min(s.dimensions.internalLength(std::max(b.gapWidth, MinimumGapPoints), vertical),
                                MaximumGapShare * length);
    const double minimum = s.dimensions.internalLength(MinimumPartPoints, vertical);
    const double centre = std::fabs(b.breakPosition) <= 1e-12 ? length / 2 : b.breakPosition * length / 100;
    BreakParts p;
    p.firstLength = std::max(minimum, centre - gap / 2);
    p.secondStart = std::min(p.firstLength + gap, length - minimum);
    p.secondLength = length - p.secondStart;
    return p;
}

void placeAxes(PlotSettings &s)
{
    AxisOptions &o = s.axes;
    if (s.plotType == PlotType::Polar) {
        for (Axis *a : {&o.xAxis, &o.yAxis, &o.x2Axis, &o.y2Axis})
            a->position.offset = QPointF();
        return;
    }
    const int swap = axesSwapped(s) ? 1 : 0;
    // Each placement reads only limits and positions, never another
    // offset, so the order is the only one that matters to a reader.
    o.yAxis.position.offset = placeOne(s, YAxis, 1 - swap, XAxis);
    o.y2Axis.position.offset = placeOne(s, Y2Axis, 3 - swap, XAxis);
    o.xAxis.position.offset = placeOne(s, XAxis, swap, YAxis);
    o.x2Axis.position.offset = placeOne(s, X2Axis, 2 + swap, YAxis);
}

void splitAxisAtBreak(const PlotSettings &s, const QRectF &frame, QRectF &before, QRectF &after, int axis,
                      int side, bool grow)
{
    const bool vertical = isVerticalSide(side);
    const double L = vertical ? frame.height() : frame.width();
    const BreakParts p = breakParts(s, axis, L, vertical);
    const bool reversed = axisById(s.axes, axis).position.reverseDirection;
    before = frame;
    after = frame;
    if (vertical && !reversed) {
        before.setTop(frame.bottom() - p.firstLength);
        after.setBottom(frame.bottom() - p.secondStart);
    } else if (vertical) {
        before.setBottom(frame.top() + p.firstLength);
        after.setTop(frame.top() + p.secondStart);
    } else if (!reversed) {
        before.setRight(frame.left() + p.firstLength);
        after.setLeft(frame.left() + p.secondStart);
    } else {
        before.setLeft(frame.right() - p.firstLength);
        after.setRight(frame.right() - p.secondStart);
    }
    if (grow) {
        before.adjust(0, 0, 1, 1);
        after.adjust(0, 0, 1, 1);
    }
}

bool offsetAxisBand(const PlotSettings &s, QRectF &rect, int axis, bool toPage)
{
    const AxisPosition &p = axisById(s.axes, axis).position;
    if (p.positionMode == AxisPosition::AtCrossingAxis)
        return false;
    rect.translate(toPage ? internalToPageVector(s, p.offset) : p.offset);
    return true;
}

bool extendForBreakMarks(const PlotSettings &s, QRectF &line, int axis, int side, bool toPage)
{
    const Axis &a = axisById(s.axes, axis);
    if (a.isNoAxis() || !hasAxisBreak(s) || !a.breakInfo.breakOn || a.breakInfo.gapStyle == ABreakInfo::PlainGap)
        return false;
    const bool vertical = isVerticalSide(side);
    // The marks cross the axis: their length runs across its direction.
    const double half = (toPage ? a.breakInfo.capLength : s.dimensions.internalLength(a.breakInfo.capLength, !vertical))
        / 2;
    if (vertical)
        line.adjust(-half, 0, half, 0);
    else
        line.adjust(0, -half, 0, half);
    return true;
}

void uniteAxisLines(const PlotSettings &s, QRectF &frame, bool toPage)
{
    const QRectF edges = frame;
    for (int axis : {XAxis, YAxis, X2Axis, Y2Axis}) {
        const int side = axisSide(s, axis);
        QRectF line = edgeLine(edges, side);
        const bool moved = offsetAxisBand(s, line, axis, toPage);
        const bool marked = extendForBreakMarks(s, line, axis, side, toPage);
        if (moved || marked)
            frame = frame.united(line.adjusted(-1, -1, 1, 1));
    }
}

bool moveAxisOffset(PlotSettings &s, int axis, const QPointF &pageDrag)
{
    const AxisPosition &p = axisById(s.axes, axis).position;
    const QPointF start = p.positionMode != AxisPosition::AtCrossingAxis ? p.offset : QPointF();
    QPointF drag = pageDrag;
    if (isAxisVertical(s, axis))
        drag.setY(0);
    else
        drag.setX(0);
    if (drag.isNull())
        return false;
    setAxisPercentPosition(s, axis, start, drag);
    return true;
}

void setAxisPercentPosition(PlotSettings &s, int axis, QPointF offset, const QPointF &pageDrag)
{
    offset += pageToInternalVector(s, pageDrag);
    const QRectF f = s.axisFrameRect();
    const double W = f.width();
    const double H = f.height();
    const double x = offset.x();
    const double y = offset.y();
    const bool swapped = axesSwapped(s);
    double percent = 0;
    switch (axis) {
    case XAxis: percent = swapped ? x / W : -y / H; break;
    case YAxis: percent = swapped ? -y / H : x / W; break;
    case Y2Axis: percent = swapped ? y / H : -x / W; break;
    default: percent = swapped ? -x / W : y / H; break;
    }
    AxisPosition &p = axisById(s.axes, axis).position;
    p.offset = offset;
    p.positionMode = AxisPosition::PercentOfFrame;
    p.positionPercent = finiteOrZero(percent * 100);
}

bool isNearPlotArea(const PlotSettings &s, const QPointF &point, const AxisPosition &position)
{
    const QRectF area = s.dimensions.innerRectInternal()
                            .united(s.dimensions.internalRect())
                            .adjusted(-NearPlotMargin, -NearPlotMargin, NearPlotMargin, NearPlotMargin);
    return area.contains(point + position.offset);
}

} // namespace AxisFrame
