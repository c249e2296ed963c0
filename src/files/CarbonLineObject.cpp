/*
 * Converts a line with its arrowhead to and from its record and streams that record. The record
 * keeps end points where the rectangle-based kinds keep bounds, so it fills and reads its
 * attributes itself.
 */
#include "files/CarbonLineObject.h"

#include "objects/LineObject.h"

#include <QDataStream>

Carbon_LineObject::Carbon_LineObject(const PlotObject &holder)
{
    // Set before the cast, so the record has its header even when the holder contains no line and
    // the other fields keep their zeros.
    setHeader(holder);
    const auto *line = dynamic_cast<const LineObject *>(holder.object());
    if (!line)
        return;
    start = MacPoint::fromPointF(line->line.p1());
    end = MacPoint::fromPointF(line->line.p2());
    attributes = CarbonAttributes::fromObjectAttributes(line->attributes);
    arrowLength = line->arrow.length;
    arrowWidth = line->arrow.width;
    arrowInset = line->arrow.inset;
    arrowStyle = qint8(line->arrow.style);
}

void Carbon_LineObject::readBody(QDataStream &in)
{
    readCarbonLineBody(in, *this);
}

void Carbon_LineObject::write(QDataStream &out) const
{
    writeCarbonLineBody(out, *this);
}

PlotObject &Carbon_LineObject::toPlotObject(PlotObject &holder) const
{
    auto *line = new LineObject(attributes.toObjectAttributes());
    // The holder takes the object here; the plain pointer stays usable for the setters that
    // follow.
    giveObject(holder, line);
    line->setLine(QLineF(start.toPointF(), end.toPointF()));
    ArrowHeadSpec arrow(ArrowHeadSpec::NoHead);
    arrow.length = arrowLength;
    arrow.width = arrowWidth;
    arrow.inset = arrowInset;
    // The style is a signed byte, so a stored 0xFF arrives as -1, not 255.
    arrow.style = arrowStyle;
    line->setArrowHead(arrow);
    return holder;
}

void readCarbonLineBody(QDataStream &in, Carbon_LineObject &record)
{
    in >> record.start >> record.end;
    // The attributes lie between the points and the arrowhead, which takes the last 8 bytes: three
    // int16 and two int8. The write function has to keep this order.
    readCarbonAttributes(in, record.attributes);
    in >> record.arrowLength >> record.arrowWidth >> record.arrowInset >> record.arrowStyle >> record.pad;
}

void writeCarbonLineBody(QDataStream &out, const Carbon_LineObject &record)
{
    writeCarbonHeader(out, record);
    if (record.isEmpty())
        return;
    out << record.start << record.end;
    writeCarbonAttributes(out, record.attributes);
    out << record.arrowLength << record.arrowWidth << record.arrowInset << record.arrowStyle << record.pad;
}
