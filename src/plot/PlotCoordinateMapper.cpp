/*
 * Converts points, rectangles and polygons between page, internal, plot-unit and widget
 * coordinates by chaining rectangle-to-rectangle maps. The internal space is the hub: the page or
 * a target corresponds to the whole internal rectangle, plot units only to its inner rectangle, so
 * a trip between page and plot needs two maps with different rectangles. Widget coordinates depend
 * on the page alone, through pageRectInWidget(). No method changes the members, so a mapper keeps
 * answering for the dimensions, origin and resolution it was built with.
 */
#include "plot/PlotCoordinateMapper.h"

#include "core/GeometryHelpers.h"

PlotCoordinateMapper::PlotCoordinateMapper(const PlotDimensions &dimensions, const QPointF &viewOrigin,
                                           double resolution)
    : m_d(dimensions)
    , m_origin(viewOrigin)
    , m_resolution(resolution)
{
}

bool PlotCoordinateMapper::isPointResolution(double resolution)
{
    // The comparison is relative, so a resolution that misses 72 only by rounding still counts as
    // 72.
    return qFuzzyCompare(resolution, PointsPerInch);
}

// Private to the class and called only below, so the template's definition need not be in the
// header.
template <typename F>
QPolygonF PlotCoordinateMapper::eachPoint(const QPolygonF &polygon, F f)
{
    QPolygonF out;
    out.reserve(polygon.size());
    for (const QPointF &p : polygon)
        out.append(f(p));
    return out;
}

QPointF PlotCoordinateMapper::pageToPlot(const QPointF &p) const
{
    const QPointF internal = mapPointBetweenRects(p, m_d.pageRect, m_d.internalRect());
    return mapPointBetweenRects(internal, m_d.innerRectInternal(), m_d.plotUnitRect);
}

QPointF PlotCoordinateMapper::plotToPage(const QPointF &p) const
{
    return mapPointBetweenRects(plotToInternal(p), m_d.internalRect(), m_d.pageRect);
}

QRectF PlotCoordinateMapper::pageToPlot(const QRectF &r) const
{
    const QRectF internal = mapRectBetweenRects(r, m_d.pageRect, m_d.internalRect());
    return mapRectBetweenRects(internal, m_d.innerRectInternal(), m_d.plotUnitRect);
}

QRectF PlotCoordinateMapper::plotToPage(const QRectF &r) const
{
    const QRectF internal = mapRectBetweenRects(r, m_d.plotUnitRect, m_d.innerRectInternal());
    return mapRectBetweenRects(internal, m_d.internalRect(), m_d.pageRect);
}

QPolygonF PlotCoordinateMapper::pageToPlot(const QPolygonF &polygon) const
{
    return eachPoint(polygon, [this](const QPointF &p) { return pageToPlot(p); });
}

QPolygonF PlotCoordinateMapper::plotToPage(const QPolygonF &polygon) const
{
    return eachPoint(polygon, [this](const QPointF &p) { return plotToPage(p); });
}

QPointF PlotCoordinateMapper::plotToInternal(const QPointF &p) const
{
    return mapPointBetweenRects(p, m_d.plotUnitRect, m_d.innerRectInternal());
}

QPolygonF PlotCoordinateMapper::plotToInternal(const QPolygonF &polygon) const
{
    return eachPoint(polygon, [this](const QPointF &p) { return plotToInternal(p); });
}

QPointF PlotCoordinateMapper::plotToTarget(const QPointF &p, const QRectF &target) const
{
    return mapPointBetweenRects(plotToInternal(p), m_d.internalRect(), target);
}

QRectF PlotCoordinateMapper::plotToTarget(const QRectF &r, const QRectF &target) const
{
    const QRectF internal = mapRectBetweenRects(r, m_d.plotUnitRect, m_d.innerRectInternal());
    return internalToTarget(internal, target);
}

QPolygonF PlotCoordinateMapper::plotToTarget(const QPolygonF &polygon, const QRectF &target) const
{
    return eachPoint(polygon, [this, &target](const QPointF &p) { return plotToTarget(p, target); });
}

QRectF PlotCoordinateMapper::internalToTarget(const QRectF &r, const QRectF &target) const
{
    return mapRectBetweenRects(r, m_d.internalRect(), target);
}

QRectF PlotCoordinateMapper::pageRectInWidget() const
{
    // The origin is subtracted before scaling because it is in page points. At resolution 144, s
    // is 2: a 600 x 800 page at (0, 0) with origin (10, 20) becomes (-20, -40) with size 1200 x
    // 1600.
    const double s = m_resolution / PointsPerInch;
    const QRectF page = m_d.pageRect.translated(-m_origin);
    return QRectF(page.left() * s, page.top() * s, page.width() * s, page.height() * s);
}

QPointF PlotCoordinateMapper::pageToWidget(const QPointF &p) const
{
    if (isPointResolution(m_resolution))
        return p - m_origin;
    return mapPointBetweenRects(p, m_d.pageRect, pageRectInWidget());
}

QPointF PlotCoordinateMapper::widgetToPage(const QPointF &p) const
{
    // Must branch on the same test as pageToWidget(), so that each undoes the other.
    if (isPointResolution(m_resolution))
        return p + m_origin;
    return mapPointBetweenRects(p, pageRectInWidget(), m_d.pageRect);
}

QRectF PlotCoordinateMapper::pageToWidget(const QRectF &r) const
{
    if (isPointResolution(m_resolution))
        return r.translated(-m_origin);
    return mapRectBetweenRects(r, m_d.pageRect, pageRectInWidget());
}

QRectF PlotCoordinateMapper::widgetToPage(const QRectF &r) const
{
    if (isPointResolution(m_resolution))
        return r.translated(m_origin);
    return mapRectBetweenRects(r, pageRectInWidget(), m_d.pageRect);
}

QSize PlotCoordinateMapper::sizeHint() const
{
    // Only the size of the mapped page counts, and each side grows by itself. A 1200 x 1600 page
    // with a 1500 x 1000 canvas gives 1500 x 1600, so the hint is 1700 x 1800.
    QRectF r = pageToWidget(m_d.pageRect);
    if (m_d.canvasRect.width() > r.width())
        r.setWidth(m_d.canvasRect.width());
    if (m_d.canvasRect.height() > r.height())
        r.setHeight(m_d.canvasRect.height());
    return r.size().toSize() + QSize(200, 200);
}
