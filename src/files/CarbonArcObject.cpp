/*
 * Converts an arc to and from its record, sending the quadrant through the same table in both
 * directions.
 */
#include "files/CarbonArcObject.h"

#include "objects/ArcObject.h"

Carbon_ArcObject::Carbon_ArcObject(const PlotObject &holder)
    : Carbon_ShortFieldsObject(holder, heldAs<ArcObject>(holder))
{
    // A quadrant outside 0..3 maps to -1, which qMax turns into code 0.
    if (const ArcObject *arc = heldAs<ArcObject>(holder))
        fields[0] = qint16(qMax(0, mapQuadrant(arc->quadrant)));
}

int Carbon_ArcObject::mapQuadrant(int value)
{
    static const int map[] = {0, 2, 1, 3};
    return value >= 0 && value < 4 ? map[value] : -1;
}

PlotObject &Carbon_ArcObject::toPlotObject(PlotObject &holder) const
{
    auto *arc = makeRectObject<ArcObject>(holder);
    const int quadrant = mapQuadrant(quadrantCode());
    if (quadrant >= 0)
        arc->setQuadrant(quadrant);
    return holder;
}
