#pragma once

#include "core/MacPoint.h"
#include "files/CarbonAttributes.h"
#include "files/CarbonObject.h"
#include "objects/PlotObject.h"

// Kind 1, a line: start and end point in plot units, the attribute block,
// then the arrowhead (int16 length, width and inset, int8 style, int8 0).
class Carbon_LineObject : public Carbon_Object
{
public:
    explicit Carbon_LineObject(const Carbon_Object &header) : Carbon_Object(header) {}
    explicit Carbon_LineObject(const PlotObject &holder);

    void readBody(QDataStream &in) override;
    void write(QDataStream &out) const override;
    // The arrowhead of style 0's sizes, then the record's sizes and its
    // style sign-extended.
    PlotObject &toPlotObject(PlotObject &holder) const override;

    MacPoint start;
    MacPoint end;
    CarbonAttributes attributes;
    qint16 arrowLength = 0;
    qint16 arrowWidth = 0;
    qint16 arrowInset = 0;
    qint8 arrowStyle = 0;
    qint8 pad = 0;
};

void readCarbonLineBody(QDataStream &in, Carbon_LineObject &record);
// Header first, then the body unless the slot is empty.
void writeCarbonLineBody(QDataStream &out, const Carbon_LineObject &record);
