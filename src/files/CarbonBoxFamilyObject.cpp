/*
 * Maps four box-like kinds between plot objects and one shared record layout. The header's kind
 * decides which object is made, and the rest of the conversion is the same for the whole family.
 * The body is read without the header, which comes in through the constructor.
 */
#include "files/CarbonBoxFamilyObject.h"

#include "core/StreamPrimitives.h"
#include "objects/RectPObject.h"

#include <QDataStream>

#include <memory>

namespace {

// The held object when it is of the holder's box-family kind.
const RectPObject *boxOf(const PlotObject &holder)
{
    if (!Carbon_BoxFamilyObject::isBoxFamilyKind(holder.kind()))
        return nullptr;
    // The cast alone would accept any class derived from RectPObject, so the kind is tested first.
    return dynamic_cast<const RectPObject *>(holder.object());
}

} // namespace

Carbon_BoxFamilyObject::Carbon_BoxFamilyObject(const PlotObject &holder)
    : Carbon_RectObject(holder, boxOf(holder))
{
}

bool Carbon_BoxFamilyObject::isBoxFamilyKind(int kind)
{
    return kind == BoxKind || kind == RBoxKind || kind == OvalKind || kind == LegendBoxKind;
}

void Carbon_BoxFamilyObject::readBody(QDataStream &in)
{
    readCarbonBoxBody(in, *this);
}

void Carbon_BoxFamilyObject::write(QDataStream &out) const
{
    writeCarbonBoxBody(out, *this);
}

PlotObject &Carbon_BoxFamilyObject::toPlotObject(PlotObject &holder) const
{
    // The pointer owns the new object until the cast has succeeded; an object of another class is
    // deleted on the early return.
    std::unique_ptr<AbstractPObject> made(isBoxFamilyKind(kind()) ? PlotObject::makeObject(kind()) : nullptr);
    auto *object = dynamic_cast<RectPObject *>(made.get());
    if (!object)
        return Carbon_Object::toPlotObject(holder);
    // Gives up ownership without deleting, as giveObject hands the same object to the holder
    // below.
    made.release();
    object->attributes = attributes.toObjectAttributes();
    object->rect = bounds.toRectF();
    giveObject(holder, object);
    return holder;
}

void readCarbonBoxBody(QDataStream &in, Carbon_BoxFamilyObject &record)
{
    record.readBoundsAndAttributes(in);
    readInt32s(in, record.reserved, 2);
}

void writeCarbonBoxBody(QDataStream &out, const Carbon_BoxFamilyObject &record)
{
    writeCarbonHeader(out, record);
    if (record.isEmpty())
        return;
    record.writeBoundsAndAttributes(out);
    writeInt32s(out, record.reserved, 2);
}
