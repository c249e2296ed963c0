/*
 * Fills, reads and writes the bounds and attributes that start the body, always in that order.
 */
#include "files/CarbonRectObject.h"

#include "objects/RectPObject.h"

#include <QDataStream>

Carbon_RectObject::Carbon_RectObject(const PlotObject &holder, const AbstractPObject *object, const QRectF &rect)
{
    setHeader(holder);
    // The header is already set, so the record keeps the holder's kind over a zero body.
    if (!object)
        return;
    bounds = MacRect::fromRectF(rect);
    attributes = CarbonAttributes::fromObjectAttributes(object->attributes);
}

// The rectangle is taken only from a non-null object.
Carbon_RectObject::Carbon_RectObject(const PlotObject &holder, const RectPObject *object)
    : Carbon_RectObject(holder, object, object ? object->rect : QRectF())
{
}

void Carbon_RectObject::readBoundsAndAttributes(QDataStream &in)
{
    in >> bounds;
    readCarbonAttributes(in, attributes);
}

void Carbon_RectObject::writeBoundsAndAttributes(QDataStream &out) const
{
    out << bounds;
    writeCarbonAttributes(out, attributes);
}
