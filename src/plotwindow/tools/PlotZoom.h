#pragma once

#include "plot/PlotDragGeometry.h"

#include <QPointF>
#include <QRectF>

class Plot;

// The zoom tool's two steps. Both set fixed limits on the axes they change
// (a Histogram's Y axis stays automatic), record no undo step and rebuild
// the plot once. The first zoom of a plot keeps its four axes' limits, so
// that the zoom tool's double-click goes back to them. Control zooms the
// second axes of the double-axis types. Each answers true when it did
// nothing: no data, an axis break, or a point that maps to no values.
class PlotZoom
{
public:
    using Keys = PlotDragGeometry::Keys;

    // Re-centres the axes on the point with the same spans; a Polar plot's
    // radius range widens or narrows by a third of the way from the middle.
    static bool zoomAtPoint(Plot &plot, const QPointF &pagePoint, const Keys &keys);
    // The axes become the data range the page rectangle covers, rounded by
    // the axis scaling (logarithmic axes exact). Corners that map to no
    // values make every axis automatic.
    static bool zoomToRect(Plot &plot, const QRectF &pageRect, const Keys &keys);

    // Makes these the plot's zoom steps.
    static void install();
};
