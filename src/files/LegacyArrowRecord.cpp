/*
 * Carries an arrowhead between its live spec and a fixed eight-byte entry; reader and writer walk
 * the fields in the same order.
 */
#include "files/LegacyArrowRecord.h"

#include "files/LegacyTextFields.h"
#include "objects/ArrowHeadSpec.h"

#include <QDataStream>

LegacyArrowRecord LegacyArrowRecord::fromArrowHead(const ArrowHeadSpec &head)
{
    LegacyArrowRecord r;
    r.length = head.length;
    r.width = head.width;
    r.inset = head.inset;
    // Only the low byte survives, so a style of 200 would come back as -56.
    r.style = qint8(head.style);
    return r;
}

ArrowHeadSpec LegacyArrowRecord::toArrowHead() const
{
    ArrowHeadSpec head;
    head.length = length;
    head.width = width;
    head.inset = inset;
    head.style = style;
    return head;
}

QDataStream &readLegacyArrowRecord(QDataStream &in, LegacyArrowRecord &record)
{
    LegacyArrowRecord r;
    in >> r.length >> r.width >> r.inset >> r.style >> r.spare;
    checkLegacyStream(in);
    // Reached only when the check has not thrown, so the caller never sees a half-read entry.
    record = r;
    return in;
}

QDataStream &writeLegacyArrowRecord(QDataStream &out, const LegacyArrowRecord &record)
{
    return out << record.length << record.width << record.inset << record.style << record.spare;
}
