#include "objects/LegendBoxObject.h"

#include "app/core/RecordTags.h"

#include <QPainter>

LegendBoxObject::LegendBoxObject(const ObjectAttributes &attributes)
    : RectPObject(LegendBox, QRectF(), attributes)
{
}

LegendBoxObject::LegendBoxObject(const QRectF &plotRect, const ObjectAttributes &attributes)
    : RectPObject(LegendBox, plotRect, attributes)
{
}

QDataStream &LegendBoxObject::write(QDataStream &out, int) const
{
    return writeRectRecord(out, RecordTags::LegendBoxObject);
}

QDataStream &LegendBoxObject::read(QDataStream &in)
{
    return readRectRecord(in, RecordTags::LegendBoxObject);
}
