/*
 * Converts a picture object to and from its record, passing the picture's bytes along without
 * interpreting them here. The bytes go in through setPict, whether they come from a plot object or
 * from the stream.
 */
#include "files/CarbonMacPictObject.h"

#include "objects/MacPictObject.h"

#include <QDataStream>

Carbon_MacPictObject::Carbon_MacPictObject(const PlotObject &holder)
    : Carbon_RectObject(holder, heldAs<MacPictObject>(holder))
{
    if (const MacPictObject *picture = heldAs<MacPictObject>(holder))
        setPict(picture->pictBytes);
}

void Carbon_MacPictObject::readBody(QDataStream &in)
{
    readCarbonPictBody(in, *this);
}

void Carbon_MacPictObject::write(QDataStream &out) const
{
    writeCarbonPictBody(out, *this);
}

PlotObject &Carbon_MacPictObject::toPlotObject(PlotObject &holder) const
{
    auto *picture = makeRectObject<MacPictObject>(holder);
    picture->setPict(pictBytes(), pictureFrame());
    return holder;
}

void readCarbonPictBody(QDataStream &in, Carbon_MacPictObject &record)
{
    record.readBoundsAndAttributes(in);
    in >> record.reserved >> record.word1 >> record.word2;
    // The block comes last, after the bounds, attributes and reserved fields, so those must be
    // read in full for its length to be found.
    record.setPict(readCarbonBlock(in));
}

void writeCarbonPictBody(QDataStream &out, const Carbon_MacPictObject &record)
{
    writeCarbonHeader(out, record);
    if (record.isEmpty())
        return;
    record.writeBoundsAndAttributes(out);
    out << record.reserved << record.word1 << record.word2;
    // What this writes has to be the form readCarbonBlock takes back, or the slots after it would
    // be read out of step.
    record.picture().writePictBytes(out);
}
