/*
 * Carries the plot area's selected and hit elements in the first two short fields, in the same
 * order both ways; a holder with another object leaves all four fields zero.
 */
#include "files/CarbonPlotObject.h"

#include "objects/PlotDataObject.h"

Carbon_PlotObject::Carbon_PlotObject(const PlotObject &holder)
    : Carbon_ShortFieldsObject(holder, heldAs<PlotDataObject>(holder), QRectF())
{
    if (const PlotDataObject *area = heldAs<PlotDataObject>(holder)) {
        fields[0] = area->selectedElement;
        fields[1] = area->hitElement;
    }
}

PlotObject &Carbon_PlotObject::toPlotObject(PlotObject &holder) const
{
    auto *area = makeObject<PlotDataObject>(holder);
    area->selectedElement = fields[0];
    area->hitElement = fields[1];
    return holder;
}
