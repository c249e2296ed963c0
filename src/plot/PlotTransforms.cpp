#include "plot/PlotTransforms.h"

#include "objects/ObjectStreamFields.h"
#include "plot/PlotSettings.h"
#include "plot/PlotTypes.h"
#include "stats/NormalDistribution.h"

#include <cmath>

namespace {

constexpr double Limit = PlotTransforms::CoordinateLimit;
// Objects read from documents are held to the same limit.
static_assert(ObjectStreamFields::CoordinateLimit == Limit);

bool strictlyInside(double v)
{
    return v > -Limit && v < Limit;
}

double roundHalfUp(double u)
{
    return std::floor(u + 0.5);
}

} // namespace

double clampPlotCoordinate(double value)
{
    if (value > Limit)
        return Limit;
    if (!(value > -Limit))
        return -Limit;
    return value;
}

bool clampPointToPlotRange(double &a, double &b)
{
    if (strictlyInside(a) && strictlyInside(b))
        return false;
    a = clampPlotCoordinate(a);
    b = clampPlotCoordinate(b);
    return true;
}

double snapTinyToZero(double value, double scale)
{
    return std::fabs(value) < scale / 1e13 ? 0.0 : value;
}

double PlotTransforms::axisOffset(double v, double min, int scaleType)
{
    switch (scaleType) {
    case AxisPosition::Log10Scale:
        return std::log10((v <= 0 ? min / 100 : v) / min);
    case AxisPosition::Log2Scale:
        return std::log2((v <= 0 ? min / 4 : v) / min);
    case AxisPosition::NaturalLogScale:
        return std::log((v <= 0 ? min / std::exp(2.0) : v) / min);
    default:
        return v - min;
    }
}

double PlotTransforms::scaleToAxisUnits(double value, double axisMin, double factor, int scaleType)
{
    return roundHalfUp(clampPlotCoordinate(axisOffset(value, axisMin, scaleType) * factor));
}

bool PlotTransforms::transformDataPoint(const PlotSettings &s, double &outX, double &outY, double x, double y,
                                        double xMin, double xFactor, double yMin, double yFactor, unsigned flags)
{
    const bool useX2 = flags & AgainstX2;
    const bool useY2 = flags & AgainstY2;
    const Axis &xAxis = useX2 ? s.axes.x2Axis : s.axes.xAxis;
    const Axis &yAxis = useY2 ? s.axes.y2Axis : s.axes.yAxis;

    double h = 0;
    if (s.plotType == PlotType::XYProbability) {
        // The axis minimum is a percentage like x: measuring both as
        // quantiles puts the minimum on the frame's edge.
        h = s.generalOptions.probabilityScale == 1 ? normalQuantile(x / 100) - normalQuantile(xMin / 100)
                                                   : x - xMin;
    } else {
        h = axisOffset(x, xMin, xAxis.position.scaleType);
    }
    double k = axisOffset(y, yMin, yAxis.position.scaleType);
    h *= xFactor;
    k *= yFactor;

    const bool clamped = clampPointToPlotRange(h, k);
    h = roundHalfUp(h);
    k = roundHalfUp(k);

    const PlotDimensions &d = s.dimensions;
    if (plotTypeIsDoubleAxis(s.plotType)) {
        const bool reverseX = xAxis.position.reverseDirection;
        const bool reverseY = yAxis.position.reverseDirection;
        outX = d.frameLeft + (reverseX ? d.xAxisLength - h : h);
        outY = d.frameTop + (reverseY ? k : d.yAxisLength - k);
        return clamped;
    }
    // Only the double-axis types draw against the second axes' directions.
    const bool reverseX = s.axes.xAxis.position.reverseDirection;
    const bool reverseY = s.axes.yAxis.position.reverseDirection;
    if (s.axes.axesSwapped) {
        outY = d.frameTop + (reverseX ? h : d.xAxisLength - h);
        outX = d.frameLeft + (reverseY ? d.yAxisLength - k : k);
    } else {
        outX = d.frameLeft + (reverseX ? d.xAxisLength - h : h);
        outY = d.frameTop + (reverseY ? k : d.yAxisLength - k);
    }
    return clamped;
}

void PlotTransforms::placeInFrame(const PlotSettings &s, double &x, double &y)
{
    placeInFrameWithFlags(s, x, y, s.axes.axesSwapped, s.axes.xAxis.position.reverseDirection,
                          s.axes.yAxis.position.reverseDirection);
}

void PlotTransforms::placeInFrameWithFlags(const PlotSettings &s, double &x, double &y, bool swap, bool reverseX,
                                           bool reverseY)
{
    const PlotDimensions &d = s.dimensions;
    const double a = x;
    const double b = y;
    if (swap) {
        y = d.frameTop + (reverseX ? a : d.xAxisLength - a);
        x = d.frameLeft + (reverseY ? d.yAxisLength - b : b);
    } else {
        x = d.frameLeft + (reverseX ? d.xAxisLength - a : a);
        y = d.frameTop + (reverseY ? b : d.yAxisLength - b);
    }
}

void PlotTransforms::frameToRelative(const PlotSettings &s, QPointF &point, double &y, bool useX2, bool useY2)
{
    const double px = point.x();
    const double py = point.y();
    if (s.plotType == PlotType::Pie || s.plotType == PlotType::Polar) {
        y = py;
        return;
    }
    const PlotDimensions &d = s.dimensions;
    double x = 0;
    if (plotTypeIsDoubleAxis(s.plotType)) {
        const bool reverseX = (useX2 ? s.axes.x2Axis : s.axes.xAxis).position.reverseDirection;
        const bool reverseY = (useY2 ? s.axes.y2Axis : s.axes.yAxis).position.reverseDirection;
        x = reverseX ? d.xAxisLength + d.frameLeft - px : px - d.frameLeft;
        y = reverseY ? py - d.frameTop : d.yAxisLength + d.frameTop - py;
    } else {
        const bool reverseX = s.axes.xAxis.position.reverseDirection;
        const bool reverseY = s.axes.yAxis.position.reverseDirection;
        if (plotAxesSwapped(s)) {
            x = reverseX ? py - d.frameTop : d.frameTop + d.xAxisLength - py;
            y = reverseY ? d.frameLeft + d.yAxisLength - px : px - d.frameLeft;
        } else {
            x = reverseX ? d.xAxisLength + d.frameLeft - px : px - d.frameLeft;
            y = reverseY ? py - d.frameTop : d.yAxisLength + d.frameTop - py;
        }
    }
    point = QPointF(x, y);
}
