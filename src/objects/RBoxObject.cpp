#include "objects/RBoxObject.h"

#include "core/RecordTags.h"
#include "core/StyleValues.h"

namespace {

constexpr int kCornerPoints = 10;

} // namespace

RBoxObject::RBoxObject(const ObjectAttributes &attributes)
    : BoxFamilyObject(RBox, QRectF(), attributes)
{
}

RBoxObject::RBoxObject(const QRectF &plotRect, const ObjectAttributes &attributes)
    : BoxFamilyObject(RBox, plotRect, attributes)
{
}

BoxShape RBoxObject::shapeIn(const QRectF &d, double w, double resolution) const
{
    const double r = pointsToPixels(kCornerPoints, resolution);
    BoxShape s;
    s.area.addRoundedRect(d, r, r, Qt::AbsoluteSize);
    s.outline = s.area;
    s.shadow = s.area.translated(2 * w, 2 * w);
    return s;
}

QDataStream &RBoxObject::write(QDataStream &out, int) const
{
    return writeRectRecord(out, RecordTags::RBoxObject);
}

QDataStream &RBoxObject::read(QDataStream &in)
{
    return readRectRecord(in, RecordTags::RBoxObject);
}
