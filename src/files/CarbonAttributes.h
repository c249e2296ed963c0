#pragma once

#include "objects/ObjectAttributes.h"

#include <QtGlobal>

class QDataStream;

// The six attribute bytes of a drawing object in the older documents: fill
// pattern, pen pattern, fore colour, back colour, line width and line
// style. The patterns are legacy pattern numbers (CarbonPatternMap.h), the
// other four the current codes cut to a byte.
struct CarbonAttributes
{
    static constexpr int Bytes = 6;

    qint8 fillPattern = 0;
    qint8 penPattern = 0;
    quint8 foreColor = 0;
    quint8 backColor = 0;
    quint8 lineWidth = 0;
    quint8 lineStyle = 0;

    // The patterns through the pattern map, the rest cut to a byte.
    static CarbonAttributes fromObjectAttributes(const ObjectAttributes &a);
    // The patterns mapped back, the other bytes as unsigned values 0..255
    // (a width byte of 200 stays 200).
    ObjectAttributes toObjectAttributes() const;

    bool operator==(const CarbonAttributes &o) const
    {
        return fillPattern == o.fillPattern && penPattern == o.penPattern && foreColor == o.foreColor
            && backColor == o.backColor && lineWidth == o.lineWidth && lineStyle == o.lineStyle;
    }
    bool operator!=(const CarbonAttributes &o) const { return !(*this == o); }
};

void readCarbonAttributes(QDataStream &in, CarbonAttributes &a);
void writeCarbonAttributes(QDataStream &out, const CarbonAttributes &a);
