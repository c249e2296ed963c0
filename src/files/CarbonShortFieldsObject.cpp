/*
 * Streams the four int16 fields behind the common head; derived classes fill them on construction
 * and interpret them in toPlotObject.
 */
#include "files/CarbonShortFieldsObject.h"

#include "core/StreamPrimitives.h"

#include <QDataStream>

void Carbon_ShortFieldsObject::readBody(QDataStream &in)
{
    readCarbonShortBody(in, *this);
}

void Carbon_ShortFieldsObject::write(QDataStream &out) const
{
    writeCarbonShortBody(out, *this);
}

void readCarbonShortBody(QDataStream &in, Carbon_ShortFieldsObject &record)
{
    record.readBoundsAndAttributes(in);
    readInt16s(in, record.fields, Carbon_ShortFieldsObject::FieldCount);
}

void writeCarbonShortBody(QDataStream &out, const Carbon_ShortFieldsObject &record)
{
    writeCarbonHeader(out, record);
    // The header call has already written the filler, so a body here would shift the following
    // slots.
    if (record.isEmpty())
        return;
    record.writeBoundsAndAttributes(out);
    writeInt16s(out, record.fields, Carbon_ShortFieldsObject::FieldCount);
}
