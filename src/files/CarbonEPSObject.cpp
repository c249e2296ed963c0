/*
 * Reads an EPS picture record field by field and writes it back in the same order.
 */
#include "files/CarbonEPSObject.h"

#include <QDataStream>

void Carbon_EPSObject::readBody(QDataStream &in)
{
    readCarbonEPSBody(in, *this);
}

void Carbon_EPSObject::write(QDataStream &out) const
{
    writeCarbonHeader(out, *this);
    if (isEmpty())
        return;
    writeBoundsAndAttributes(out);
    out << reserved << word1 << word2 << pictureRect;
    writeCarbonBlock(out, first);
    writeCarbonBlock(out, second);
}

void readCarbonEPSBody(QDataStream &in, Carbon_EPSObject &record)
{
    record.readBoundsAndAttributes(in);
    in >> record.reserved >> record.word1 >> record.word2 >> record.pictureRect;
    record.first = readCarbonBlock(in);
    // The count is read apart from its bytes because 0 or less is allowed here and means no second
    // block.
    qint32 m = 0;
    in >> m;
    record.second = m > 0 ? readCarbonBytes(in, m) : QByteArray();
}
