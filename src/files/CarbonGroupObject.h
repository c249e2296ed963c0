#pragma once

#include "files/CarbonShortFieldsObject.h"

// Kind 10, a group: the short fields are its first member (an order index,
// negative for an empty group), its group type and its selected and hit
// members, carried through as they are.
class Carbon_GroupObject : public Carbon_ShortFieldsObject
{
public:
    explicit Carbon_GroupObject(const Carbon_Object &header) : Carbon_ShortFieldsObject(header) {}
    explicit Carbon_GroupObject(const PlotObject &holder);

    PlotObject &toPlotObject(PlotObject &holder) const override;
};
