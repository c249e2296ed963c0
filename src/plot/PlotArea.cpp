/*
 * Answers questions about a plot's axes and pie slices from its settings. Axis questions are
 * handed on to AxisFrame, while pie rectangles and points are mapped from plot to page coordinates
 * before they are returned. The slice functions all take pieSliceCount() as their bound, so a
 * slice number outside it gives an empty shape or 0.
 */
#include "plot/AxisFrame.h"
#include "plot/Plot.h"
#include "plot/PlotTypes.h"

#include <algorithm>

// What the plot-data item asks of its plot, in page points.

QRectF Plot::axisFrameOnPage() const
{
    return settings.axisFrameRectOnPage();
}

bool Plot::plotAxesSwapped() const
{
    return AxisFrame::axesSwapped(settings);
}

bool Plot::isPiePlot() const
{
    return settings.plotType == PlotType::Pie;
}

bool Plot::offsetAxisBand(QRectF &band, int axis) const
{
    return AxisFrame::offsetAxisBand(settings, band, axis, true);
}

void Plot::uniteAxisLines(QRectF &frame) const
{
    AxisFrame::uniteAxisLines(settings, frame, true);
}

bool Plot::isAxisVertical(int axis) const
{
    return AxisFrame::isAxisVertical(settings, axis);
}

bool Plot::moveAxisOffset(int axis, const QPointF &pageOffset)
{
    return AxisFrame::moveAxisOffset(settings, axis, pageOffset);
}

int Plot::pieSliceCount() const
{
    const PieInfo &pie = settings.pie;
    // The shortest of the six lists sets the limit, so one index is valid in all of them: a
    // sliceCount of 5 with one list of 3 entries gives 3.
    const int stored = std::min({pie.sliceRects.size(), pie.startAngles.size(), pie.spanAngles.size(),
                                 pie.sliceCentres.size(), pie.startEdgePoints.size(), pie.endEdgePoints.size()});
    // A negative sliceCount becomes 0.
    return std::clamp(int(pie.sliceCount), 0, stored);
}

QRectF Plot::pieRectOnPage() const
{
    return mapPlotToPageRect(settings.pie.pieRect);
}

QRectF Plot::pieSliceRectOnPage(int slice) const
{
    return slice >= 0 && slice < pieSliceCount() ? mapPlotToPageRect(settings.pie.sliceRects.at(slice)) : QRectF();
}

double Plot::pieSliceStart(int slice) const
{
    return slice >= 0 && slice < pieSliceCount() ? settings.pie.startAngles.at(slice) : 0;
}

double Plot::pieSliceSweep(int slice) const
{
    return slice >= 0 && slice < pieSliceCount() ? settings.pie.spanAngles.at(slice) : 0;
}

QPolygonF Plot::pieSliceMarks(int slice) const
{
    if (slice < 0 || slice >= pieSliceCount())
        return QPolygonF();
    const PieInfo &pie = settings.pie;
    // The order is start edge, end edge, centre.
    return QPolygonF({mapPlotToPagePoint(pie.startEdgePoints.at(slice)), mapPlotToPagePoint(pie.endEdgePoints.at(slice)),
                      mapPlotToPagePoint(pie.sliceCentres.at(slice))});
}
