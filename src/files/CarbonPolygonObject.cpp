/*
 * Moves a polygon's vertices, closed flag and bounds between the record and the modern object. Any
 * nonzero closed byte counts as closed, but a record built from a holder stores 1.
 */
#include "files/CarbonPolygonObject.h"

#include "objects/PolygonObject.h"

Carbon_PolygonObject::Carbon_PolygonObject(const PlotObject &holder)
    : Carbon_PointsObject(holder, heldAs<PolygonObject>(holder))
{
    if (const PolygonObject *polygon = heldAs<PolygonObject>(holder)) {
        setPoints(polygon->points, MaxPoints);
        closed = polygon->closed ? 1 : 0;
    }
}

PlotObject &Carbon_PolygonObject::toPlotObject(PlotObject &holder) const
{
    auto *polygon = makeObject<PolygonObject>(holder);
    polygon->setRect(bounds.toRectF());
    polygon->setClosed(closed != 0);
    polygon->setPoints(usedPoints());
    return holder;
}
