/*
 * Reads and writes a sub-object without decoding its two blocks; toPlotObject is inherited, so the
 * holder ends up empty.
 */
#include "files/CarbonSubObject.h"

#include <QDataStream>

void Carbon_SubObject::readBody(QDataStream &in)
{
    readCarbonSubBody(in, *this);
}

void Carbon_SubObject::write(QDataStream &out) const
{
    writeCarbonHeader(out, *this);
    if (isEmpty())
        return;
    writeBoundsAndAttributes(out);
    out << reserved << word1 << word2;
    writeCarbonBlock(out, first);
    writeCarbonBlock(out, second);
}

void readCarbonSubBody(QDataStream &in, Carbon_SubObject &record)
{
    record.readBoundsAndAttributes(in);
    in >> record.reserved >> record.word1 >> record.word2;
    // The second block starts where the first ends, so the order is fixed.
    record.first = readCarbonBlock(in);
    record.second = readCarbonBlock(in);
}
