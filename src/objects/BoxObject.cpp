#include "objects/BoxObject.h"

#include "core/RecordTags.h"

BoxObject::BoxObject(const ObjectAttributes &attributes)
    : BoxFamilyObject(Box, QRectF(), attributes)
{
}

BoxObject::BoxObject(const QRectF &plotRect, const ObjectAttributes &attributes)
    : BoxFamilyObject(Box, plotRect, attributes)
{
}

BoxShape BoxObject::shapeIn(const QRectF &d, double, double) const
{
    return rectangleBoxShape(d);
}

QDataStream &BoxObject::write(QDataStream &out, int) const
{
    return writeRectRecord(out, RecordTags::BoxObject);
}

QDataStream &BoxObject::read(QDataStream &in)
{
    return readRectRecord(in, RecordTags::BoxObject);
}
