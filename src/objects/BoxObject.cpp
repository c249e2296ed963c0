#include "objects/BoxObject.h"

#include "core/RecordTags.h"

#include <QPainter>

BoxObject::BoxObject(const ObjectAttributes &attributes)
    : RectPObject(Box, QRectF(), attributes)
{
}

BoxObject::BoxObject(const QRectF &plotRect, const ObjectAttributes &attributes)
    : RectPObject(Box, plotRect, attributes)
{
}

QDataStream &BoxObject::write(QDataStream &out, int) const
{
    return writeRectRecord(out, RecordTags::BoxObject);
}

QDataStream &BoxObject::read(QDataStream &in)
{
    return readRectRecord(in, RecordTags::BoxObject);
}
