#pragma once

#include "files/CarbonRectObject.h"

// The body of arcs, groups and the plot area (kinds 6, 10, 11): bounds,
// attributes, then four int16 whose meaning each kind gives.
class Carbon_ShortFieldsObject : public Carbon_RectObject
{
public:
    static constexpr int FieldCount = 4;

    void readBody(QDataStream &in) override;
    void write(QDataStream &out) const override;

    qint16 fields[FieldCount] = {0, 0, 0, 0};

protected:
    using Carbon_RectObject::Carbon_RectObject;
};

void readCarbonShortBody(QDataStream &in, Carbon_ShortFieldsObject &record);
// Header first, then the body unless the slot is empty.
void writeCarbonShortBody(QDataStream &out, const Carbon_ShortFieldsObject &record);
