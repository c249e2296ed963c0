#pragma once

#include "files/CarbonRectObject.h"

// Kinds 2, 3, 4 and 12: boxes, rounded boxes, ovals and legend boxes, whose
// records differ only in their kind: bounds, attributes and two zero int32.
// The modern object is the one of the record's kind.
class Carbon_BoxFamilyObject : public Carbon_RectObject
{
public:
    explicit Carbon_BoxFamilyObject(const Carbon_Object &header) : Carbon_RectObject(header) {}
    explicit Carbon_BoxFamilyObject(const PlotObject &holder);

    void readBody(QDataStream &in) override;
    void write(QDataStream &out) const override;
    // An empty holder for a kind outside the family.
    PlotObject &toPlotObject(PlotObject &holder) const override;

    static bool isBoxFamilyKind(int kind);

    qint32 reserved[2] = {0, 0};
};

// The family's four names.
using Carbon_BoxObject = Carbon_BoxFamilyObject;
using Carbon_RBoxObject = Carbon_BoxFamilyObject;
using Carbon_OvalObject = Carbon_BoxFamilyObject;
using Carbon_LegendBoxObject = Carbon_BoxFamilyObject;

void readCarbonBoxBody(QDataStream &in, Carbon_BoxFamilyObject &record);
// Header first, then the body unless the slot is empty.
void writeCarbonBoxBody(QDataStream &out, const Carbon_BoxFamilyObject &record);
