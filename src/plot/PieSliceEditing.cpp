#include "plot/PieSliceEditing.h"

#include "core/GeometryHelpers.h"
#include "plot/Plot.h"

#include <QtMath>

#include <cmath>

PieBisector pieSliceBisector(double start, double sweep)
{
    const double mid = start + sweep / 2;
    const double a = qDegreesToRadians(mid);
    PieBisector b;
    b.horizontal = (45 < mid && mid < 135) || (225 < mid && mid < 315);
    // The bisector points along (sin, -cos) on the page.
    b.ratio = b.horizontal ? -std::cos(a) / std::sin(a) : -std::sin(a) / std::cos(a);
    return b;
}

PieSliceHit pieSliceAtPoint(const Plot &plot, const QPointF &pagePoint)
{
    PieSliceHit hit;
    const int count = plot.pieSliceCount();
    if (count <= 0)
        return hit;
    const QRectF pie = plot.pieRectOnPage();
    const double angle = angleFromTopOfRect(pie, pagePoint);
    hit.slice = 0;
    for (int i = 0; i < count; ++i) {
        const double start = plot.pieSliceStart(i);
        if (start <= angle && angle <= start + plot.pieSliceSweep(i)) {
            hit.slice = i;
            break;
        }
    }
    hit.pieCentre = pie.center();
    hit.bisector = pieSliceBisector(plot.pieSliceStart(hit.slice), plot.pieSliceSweep(hit.slice));
    return hit;
}

QPointF pieSliceDragOffset(const Plot &plot, int slice, const QPointF &current, const QPointF &start)
{
    if (slice < 0 || slice >= plot.pieSliceCount())
        return QPointF();
    const double first = plot.pieSliceStart(slice);
    const double sweep = plot.pieSliceSweep(slice);
    const double mid = first + sweep / 2;
    const PieBisector b = pieSliceBisector(first, sweep);
    const QPointF c = plot.pieRectOnPage().center();
    const QPointF s = plot.pieSliceRectOnPage(slice).center();
    if (b.horizontal) {
        double dx = current.x() - start.x();
        // Right of the centre for a bisector towards 3 o'clock, left of it
        // towards 9 o'clock.
        if (mid <= 180 ? s.x() + dx < c.x() : s.x() + dx > c.x())
            dx = c.x() - s.x();
        return QPointF(dx, b.ratio * dx);
    }
    double dy = current.y() - start.y();
    // Below the centre for a bisector towards 6 o'clock, above it towards 12.
    const bool down = 135 <= mid && mid <= 225;
    if (down ? s.y() + dy < c.y() : s.y() + dy > c.y())
        dy = c.y() - s.y();
    return QPointF(b.ratio * dy, dy);
}

void Plot::movePieSlice(int item, int slice, const QPointF &offset, bool repaint, bool recalc)
{
    if (slice < 0 || slice >= pieSliceCount() || !std::isfinite(offset.x()) || !std::isfinite(offset.y()))
        return;
    PieInfo &pie = settings.pie;
    const PlotCoordinateMapper m = mapper();
    const auto moved = [&](const QPointF &p) { return m.pageToPlot(m.plotToPage(p) + offset); };
    pie.sliceRects[slice] = m.pageToPlot(m.plotToPage(pie.sliceRects.at(slice)).translated(offset));
    pie.sliceCentres[slice] = moved(pie.sliceCentres.at(slice));
    pie.startEdgePoints[slice] = moved(pie.startEdgePoints.at(slice));
    pie.endEdgePoints[slice] = moved(pie.endEdgePoints.at(slice));
    if (repaint)
        redrawPage();
    if (recalc && item > 0 && items.isOrderSlotUsed(item))
        items.recalcGroupList(items.parentGroupOf(item));
}
