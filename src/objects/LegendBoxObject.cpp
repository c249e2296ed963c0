#include "objects/LegendBoxObject.h"

#include "core/RecordTags.h"

LegendBoxObject::LegendBoxObject(const ObjectAttributes &attributes)
    : BoxFamilyObject(LegendBox, QRectF(), attributes)
{
}

LegendBoxObject::LegendBoxObject(const QRectF &plotRect, const ObjectAttributes &attributes)
    : BoxFamilyObject(LegendBox, plotRect, attributes)
{
}

BoxShape LegendBoxObject::shapeIn(const QRectF &d, double, double) const
{
    return rectangleBoxShape(d);
}

QDataStream &LegendBoxObject::write(QDataStream &out, int) const
{
    return writeRectRecord(out, RecordTags::LegendBoxObject);
}

QDataStream &LegendBoxObject::read(QDataStream &in)
{
    return readRectRecord(in, RecordTags::LegendBoxObject);
}
