/*
 * Converts the six attribute bytes to and from the current attributes and streams them, with the
 * same field order in both directions.
 */
#include "files/CarbonAttributes.h"

#include "files/CarbonPatternMap.h"

#include <QDataStream>

CarbonAttributes CarbonAttributes::fromObjectAttributes(const ObjectAttributes &a)
{
    CarbonAttributes c;
    c.fillPattern = qint8(patternToLegacyPattern(a.fillPattern));
    c.penPattern = qint8(patternToLegacyPattern(a.penPattern));
    // The cast keeps the low eight bits: a value of 300 is stored as 44 and comes back as 44.
    c.foreColor = quint8(a.foreColor);
    c.backColor = quint8(a.backColor);
    c.lineWidth = quint8(a.lineWidth);
    c.lineStyle = quint8(a.lineStyle);
    return c;
}

ObjectAttributes CarbonAttributes::toObjectAttributes() const
{
    ObjectAttributes a;
    a.fillPattern = legacyPatternToPattern(fillPattern);
    a.penPattern = legacyPatternToPattern(penPattern);
    a.foreColor = foreColor;
    a.backColor = backColor;
    a.lineWidth = lineWidth;
    a.lineStyle = lineStyle;
    return a;
}

// Each field is one byte wide, so the stream's byte order does not matter here.
void readCarbonAttributes(QDataStream &in, CarbonAttributes &a)
{
    in >> a.fillPattern >> a.penPattern >> a.foreColor >> a.backColor >> a.lineWidth >> a.lineStyle;
}

void writeCarbonAttributes(QDataStream &out, const CarbonAttributes &a)
{
    out << a.fillPattern << a.penPattern << a.foreColor << a.backColor << a.lineWidth << a.lineStyle;
}
