#include "objects/OvalObject.h"

#include "core/RecordTags.h"

OvalObject::OvalObject(const ObjectAttributes &attributes)
    : BoxFamilyObject(Oval, QRectF(), attributes)
{
}

OvalObject::OvalObject(const QRectF &plotRect, const ObjectAttributes &attributes)
    : BoxFamilyObject(Oval, plotRect, attributes)
{
}

BoxShape OvalObject::shapeIn(const QRectF &d, double w, double) const
{
    BoxShape s;
    s.area.addEllipse(d);
    s.outline = s.area;
    s.shadow = s.area.translated(2 * w, 2 * w);
    return s;
}

QDataStream &OvalObject::write(QDataStream &out, int) const
{
    return writeRectRecord(out, RecordTags::OvalObject);
}

QDataStream &OvalObject::read(QDataStream &in)
{
    return readRectRecord(in, RecordTags::OvalObject);
}
