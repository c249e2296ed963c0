// Page points back to data values: the inversion of a plot's axis mappings
// that the identify and zoom tools read, through second axes, axis breaks,
// axis links, logarithmic, probability and polar axes and pie wedges.

#include "plot/Plot.h"

#include "core/GeometryHelpers.h"
#include "plot/AxisFrame.h"
#include "plot/PieSliceEditing.h"
#include "plot/PlotTypes.h"
#include "stats/NormalDistribution.h"

#include <cmath>

namespace {

using namespace PlotType;

// The base whose powers the axis counts in; a scale type that is neither log10 nor natural falls
// to base 2.
double logBase(int scaleType)
{
    switch (scaleType) {
    case AxisPosition::Log10Scale: return 10.0;
    case AxisPosition::NaturalLogScale: return M_E;
    default: return 2.0;
    }
}

// Compares ratios of limits, whose logarithm would be 0 or nearly so and useless as a divisor. A
// NaN ratio gives false.
bool nearOne(double ratio)
{
    return std::fabs(ratio - 1.0) <= 1e-12;
}

// One axis across a frame extent: its scale k and the value of a relative
// coordinate. A logarithmic axis whose limits are not both above 0 has no
// scale at all (the log of its ratio is NaN or infinite).
struct AxisScale
{
    // Stays false on each early return of the constructor. Test it before calling value(), which
    // divides by k.
    bool ok = false;
    bool logarithmic = false;
    double base = 10;
    double minimum = 0;
    // Frame units per data unit, or per power of the base on a log axis: limits 1 to 1000 in log10
    // over a length of 300 give 300 / 3 = 100.
    double k = 0;

    AxisScale(const Axis &axis, double length, bool isX)
    {
        const double min = axis.limits.minimum;
        const double max = axis.limits.maximum;
        logarithmic = axis.isLogarithmic();
        minimum = min;
        if (!std::isfinite(min) || !std::isfinite(max) || !std::isfinite(length))
            return;
        if (logarithmic) {
            if (min <= 0 || max <= 0)
                return;
            base = logBase(axis.position.scaleType);
            const double ratio = max / min;
            // X refuses limits that nearly coincide. Y is refused only when its span comes out as
            // exactly 0, through k = 0 below.
            if (isX && nearOne(ratio))
                return;
            const double decades = std::log(ratio) / std::log(base);
            k = decades == 0 ? 0 : length / decades;
        } else {
            if (isX && max - min == 0)
                return;
            k = max - min == 0 ? 0 : length / (max - min);
        }
        // Reversed limits give a negative k, which is kept: value() then runs downward from the
        // minimum.
        ok = k != 0 && std::isfinite(k);
    }

    // Inverts the mapping for a distance r from the axis minimum. With minimum 1, base 10 and k
    // 100, r = 150 gives 10 to the power 1.5, about 31.6. Clamping acts on log axes alone, where a
    // point at or before the start reads as the minimum; linear axes extrapolate.
    double value(double r, bool clamp) const
    {
        if (!logarithmic)
            return minimum + r / k;
        const double e = r / k;
        if (clamp && e <= 0)
            return minimum;
        return minimum * std::pow(base, e);
    }
};

const Axis &xAxisOf(const PlotSettings &s, bool useX2)
{
    return useX2 ? s.axes.x2Axis : s.axes.xAxis;
}

const Axis &yAxisOf(const PlotSettings &s, bool useY2)
{
    return useY2 ? s.axes.y2Axis : s.axes.yAxis;
}

// Whether the plot type lets an axis break (as hasAxisBreak reads them).
bool typeBreaksAxis(int type, int axis)
{
    // The types with a second Y axis leave out X2 and those with a second X axis leave out Y2;
    // types not listed ignore a break even when it is switched on.
    switch (type) {
    case DoubleY: case DoubleYColumn: case DoubleYBar:
        return axis != AxisFrame::X2Axis;
    case DoubleX:
        return axis != AxisFrame::Y2Axis;
    case DoubleXY:
        return true;
    case Line: case Scatter: case Probability: case StackColumn: case Column: case XYProbability:
    case HorizontalBar: case StackBar: case HighLow: case Step: case Function: case FloatingColumn:
    case FloatingBar: case Fill:
        return axis == AxisFrame::XAxis || axis == AxisFrame::YAxis;
    case Box: case Percentile: case Dot: case SummaryColumn:
        return axis == AxisFrame::YAxis;
    default:
        return false;
    }
}

// These types have no numeric X to report, so frameToDataValues gives them a Y value only.
bool isCategoryType(int type)
{
    switch (type) {
    case Box: case Column: case Percentile: case HorizontalBar: case DoubleYColumn: case DoubleYBar: case Dot:
    case SummaryColumn: case FloatingColumn: case FloatingBar:
        return true;
    default:
        return false;
    }
}

} // namespace

// The returned kind tells which outputs hold a result: pie wedges, stacked and category plots set
// y alone. Check the kind before reading x or y, as a polar plot may write them and still return
// NoValue.
int Plot::pageToDataValues(const PlotSettings &s, const QPointF &pagePoint, double &x, double &y,
                           DataValueFlags flags) const
{
    if (s.plotType == Text || s.notYetCalculated)
        return DataValueKind::NoValue;
    const QRectF page = s.dimensions.pageRect;
    const QRectF internal = s.dimensions.internalRect();
    if (page.width() <= 0 || page.height() <= 0)
        return DataValueKind::NoValue;
    DataValueRequest r;
    // Scales linearly from the page rectangle to the internal one. With both starting at 0, a page
    // 400 wide and an internal width of 4000, a page X of 100 becomes 1000.
    r.point = QPointF(internal.left() + (pagePoint.x() - page.left()) * internal.width() / page.width(),
                      internal.top() + (pagePoint.y() - page.top()) * internal.height() / page.height());
    r.x = &x;
    r.y = &y;
    r.useX2 = flags.testFlag(DataValueFlag::UseX2);
    r.useY2 = flags.testFlag(DataValueFlag::UseY2);
    r.clamp = flags.testFlag(DataValueFlag::Clamp);
    r.applyXLink = flags.testFlag(DataValueFlag::ApplyXLink);
    r.applyYLink = flags.testFlag(DataValueFlag::ApplyYLink);

    // A working copy, because the steps below set frame values and narrow axis limits, while s
    // must stay as the caller passed it.
    PlotSettings work = s;
    const QRectF frame = work.axisFrameRect();
    // These two types have no axis breaks, so the whole frame is inverted in one piece.
    if (s.plotType == Histogram || s.plotType == Polar) {
        work.setFrameValues(frame);
        double relY = 0;
        frameToRelative(work, r.point, relY, r.useX2, r.useY2);
        r.point.setY(relY);
        return frameToDataValues(work, r);
    }
    if (s.plotType == Pie) {
        if (s.pie.sliceCount <= 0)
            return DataValueKind::NoValue;
        // The hit is found on this plot but the values come from s, so the index is checked
        // against both lists of s before use.
        const PieSliceHit hit = pieSliceAtPoint(*this, pagePoint);
        if (hit.slice < 0 || hit.slice >= s.pie.sliceValues.size() || hit.slice >= s.pie.sliceFractions.size())
            return DataValueKind::NoValue;
        *r.y = s.generalOptions.showPieValues ? s.pie.sliceValues.at(hit.slice)
                                              : s.pie.sliceFractions.at(hit.slice) * 100.0;
        return DataValueKind::PieWedge;
    }
    return breakPartToDataValues(work, r);
}

// Reduces a broken axis to an unbroken one: the part holding the point becomes the whole frame,
// with that part's own limits and scale, and frameToDataValues inverts it as usual. The changes to
// s are undone before returning.
int Plot::breakPartToDataValues(PlotSettings &s, const DataValueRequest &request)
{
    DataValueRequest r = request;
    const QRectF frame = s.axisFrameRect();
    const int xId = r.useX2 ? AxisFrame::X2Axis : AxisFrame::XAxis;
    const int yId = r.useY2 ? AxisFrame::Y2Axis : AxisFrame::YAxis;
    Axis &xAxis = r.useX2 ? s.axes.x2Axis : s.axes.xAxis;
    Axis &yAxis = r.useY2 ? s.axes.y2Axis : s.axes.yAxis;
    // Copies, since xAxis and yAxis refer into s and pickPart changes them in place.
    const Axis savedX = xAxis;
    const Axis savedY = yAxis;
    const bool xBroken = xAxis.breakInfo.breakOn && typeBreaksAxis(s.plotType, xId);
    const bool yBroken = yAxis.breakInfo.breakOn && typeBreaksAxis(s.plotType, yId);

    // The part of each broken axis that holds the point.
    auto pickPart = [&](Axis &axis, int id, QRectF &part) {
        QRectF before, after;
        AxisFrame::splitAxisAtBreak(s, frame, before, after, id, AxisFrame::axisSide(s, id), false);
        if (before.contains(r.point)) {
            // On an axis from 0 to 100 broken from 40 to 80, the first part runs from 0 to 40 and
            // the second from 80 to 100. A point halfway along a linear second part therefore
            // reads 90.
            axis.limits.maximum = axis.breakInfo.omitFrom;
            // Intersecting rather than assigning lets two broken axes combine: X cuts the frame
            // first, then Y cuts what is left, down to one of four pieces.
            part = part.intersected(before);
            return true;
        }
        if (after.contains(r.point)) {
            axis.limits.minimum = axis.breakInfo.omitTo;
            // The part after the break can have a scale type of its own, so it must be set before
            // the inversion reads the axis.
            axis.position.scaleType = axis.breakInfo.postBreakScaleType;
            part = part.intersected(after);
            return true;
        }
        // The point lies in neither part, for instance in the gap of the break, and the caller
        // gets NoValue.
        return false;
    };
    QRectF part = frame;
    bool inside = true;
    if (xBroken)
        inside = pickPart(xAxis, xId, part);
    if (inside && yBroken)
        inside = pickPart(yAxis, yId, part);
    int kind = DataValueKind::NoValue;
    if (inside) {
        // Lengths and origin must describe the chosen part before the point is made relative to
        // it; the inversion divides by these same lengths.
        s.setFrameValues(part);
        double relY = 0;
        frameToRelative(s, r.point, relY, r.useX2, r.useY2);
        r.point.setY(relY);
        kind = frameToDataValues(s, r);
    }
    xAxis = savedX;
    yAxis = savedY;
    // Puts back the values of the whole frame, which were replaced by those of the part.
    s.setFrameValues(frame);
    return kind;
}

// Inverts a point already made relative by frameToRelative, using the frame values last set in s.
// Both must belong to the same rectangle, or the scale will not fit the distances.
int Plot::frameToDataValues(const PlotSettings &s, const DataValueRequest &r)
{
    const PlotDimensions &d = s.dimensions;
    const double W = d.xAxisLength;
    const double H = d.yAxisLength;
    const QPointF p = r.point;
    const int type = s.plotType;
    const Axis &xAxis = xAxisOf(s, r.useX2);
    const Axis &yAxis = yAxisOf(s, r.useY2);

    // A link is applied after the inversion and only on request; it is told whether the axis is
    // logarithmic.
    auto linkX = [&](double v, bool logarithmic) {
        return r.applyXLink ? s.axes.xLink.apply(v, logarithmic) : v;
    };
    auto linkY = [&](double v, bool logarithmic) {
        return r.applyYLink ? s.axes.yLink.apply(v, logarithmic) : v;
    };
    auto finite = [](double a, double b) { return std::isfinite(a) && std::isfinite(b); };

    switch (type) {
    case Line: case Scatter: case DoubleY: case HighLow: case DoubleX: case DoubleXY: case Step: case Function:
    case Fill: case Bubble: {
        // The flag makes the X scale stricter about coinciding limits. If either scale is
        // unusable, neither output is written.
        const AxisScale xs(xAxis, W, true);
        const AxisScale ys(yAxis, H, false);
        if (!xs.ok || !ys.ok)
            return DataValueKind::NoValue;
        const double x = linkX(xs.value(p.x(), r.clamp), xs.logarithmic);
        const double y = linkY(ys.value(p.y(), r.clamp), ys.logarithmic);
        if (!finite(x, y))
            return DataValueKind::NoValue;
        *r.x = x;
        *r.y = y;
        return DataValueKind::XAndY;
    }
    case Histogram: {
        const double xMin = xAxis.limits.minimum, xMax = xAxis.limits.maximum;
        if (W == 0 || H == 0)
            return DataValueKind::NoValue;
        // Both axes are read linearly here. Y counts from 0 and not from the axis minimum: a
        // maximum of 50 over a height of 200 puts a distance of 100 at 25.
        const double x = linkX(xMin + (xMax - xMin) * p.x() / W, false);
        const double y = linkY(yAxis.limits.maximum * p.y() / H, false);
        if (!finite(x, y))
            return DataValueKind::NoValue;
        *r.x = x;
        *r.y = y;
        return DataValueKind::XAndY;
    }
    case StackColumn: case StackBar: {
        const double span = yAxis.limits.maximum - yAxis.limits.minimum;
        if (span == 0 || H == 0)
            return DataValueKind::NoValue;
        // Linear and without the axis link; X is left unset, as the StackedY kind tells the
        // caller.
        const double y = yAxis.limits.minimum + p.y() * span / H;
        if (!std::isfinite(y))
            return DataValueKind::NoValue;
        *r.y = y;
        return DataValueKind::StackedY;
    }
    case Probability: case XYProbability: {
        const double xMin = xAxis.limits.minimum, xMax = xAxis.limits.maximum;
        const AxisScale ys(yAxis, H, false);
        if (W == 0 || !ys.ok)
            return DataValueKind::NoValue;
        double x = xMin + p.x() * (xMax - xMin) / W;
        // Unless the scale is in percent, the X limits are normal quantiles, so the position is
        // turned into a percentage: quantile 0 gives 50.
        if (!AxisFrame::usesPercentProbabilityScale(s))
            x = 100.0 * normalCdf(x);
        const double y = ys.value(p.y(), r.clamp);
        if (!finite(x, y))
            return DataValueKind::NoValue;
        *r.x = x;
        *r.y = y;
        return DataValueKind::XAndY;
    }
    case Polar: {
        const double min = yAxis.limits.minimum, max = yAxis.limits.maximum;
        double k = 0;
        double base = 10;
        const bool logarithmic = yAxis.isLogarithmic();
        if (!std::isfinite(min) || !std::isfinite(max))
            return DataValueKind::NoValue;
        if (logarithmic) {
            if (min <= 0 || max <= 0 || nearOne(max / min))
                return DataValueKind::NoValue;
            base = logBase(yAxis.position.scaleType);
            // The radial range covers half the height, hence the 2. Limits 1 to 1000 in base 10
            // over a height of 600 give 600 / (2 * 3) = 100 units per power of ten.
            k = H / (2 * std::log(max / min) / std::log(base));
        } else {
            if (max - min == 0)
                return DataValueKind::NoValue;
            k = H / (2 * std::fabs(max - min));
        }
        if (k == 0 || !std::isfinite(k))
            return DataValueKind::NoValue;
        const GeneralPlotOptions &g = s.generalOptions;
        // Measured from the centre of the plot, half the height in from the frame's left and top
        // edges.
        const double dx = p.x() - d.frameLeft - H / 2;
        const double dy = p.y() - d.frameTop - H / 2;
        // Both variables change meaning in cartesianToPolar: they go in as the X and Y offsets and
        // come back as radius and angle in degrees.
        double radius = dx;
        double angle = g.polarDirection == 1 ? dy : -dy;
        cartesianToPolar(radius, angle);
        angle += g.polarDirection == 1 ? g.polarReferenceAngle : -g.polarReferenceAngle;
        // Taking off the reference angle can leave a negative result; -30 becomes 330.
        if (angle < 0)
            angle += 360;
        double value = 0;
        if (logarithmic) {
            const double e = radius / k;
            value = r.clamp && e <= 0 ? min : min * std::pow(base, e);
        } else {
            value = min + radius / k;
        }
        if (g.polarDataType == GeneralPlotOptions::RadiusAnglePolarData) {
            *r.x = angle;
            *r.y = value;
        } else {
            // Data held as X and Y is converted back from angle and radial value, again in place.
            double cx = angle, cy = value;
            polarToCartesian(cx, cy);
            *r.x = cx;
            *r.y = cy;
        }
        return std::isfinite(*r.x) && std::isfinite(*r.y) ? DataValueKind::XAndY : DataValueKind::NoValue;
    }
    default:
        break;
    }
    if (isCategoryType(type)) {
        // Among the category types, only these honour a request for Y2; the others read the main Y
        // axis whichever was asked for.
        const bool ownY2 = type == Column || type == HorizontalBar || type == DoubleYColumn || type == DoubleYBar
                        || type == FloatingColumn || type == FloatingBar;
        const AxisScale ys(ownY2 ? yAxis : s.axes.yAxis, H, false);
        if (!ys.ok)
            return DataValueKind::NoValue;
        const double y = linkY(ys.value(p.y(), r.clamp), ys.logarithmic);
        if (!std::isfinite(y))
            return DataValueKind::NoValue;
        *r.y = y;
        return DataValueKind::CategoryY;
    }
    // Types with no inversion of their own end here, with x and y untouched.
    return DataValueKind::NoValue;
}
