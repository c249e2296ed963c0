#pragma once

#include "files/CarbonShortFieldsObject.h"

// Kind 6, an arc: the first short field is the quadrant code, in which
// legacy codes 1 and 2 name the current quadrants 2 and 1 (0 and 3 agree);
// the other three fields are 0.
class Carbon_ArcObject : public Carbon_ShortFieldsObject
{
public:
    explicit Carbon_ArcObject(const Carbon_Object &header) : Carbon_ShortFieldsObject(header) {}
    explicit Carbon_ArcObject(const PlotObject &holder);

    // A code outside 0..3 keeps the arc's default quadrant.
    PlotObject &toPlotObject(PlotObject &holder) const override;

    qint16 quadrantCode() const { return fields[0]; }

    // The exchange of quadrants 1 and 2, its own inverse; -1 for a value
    // outside 0..3.
    static int mapQuadrant(int value);
};
