/*
 * Copies an axis link to and from a record of two words and four doubles, and streams that record.
 */
#include "files/LegacyLinkRecord.h"

#include "core/StreamPrimitives.h"
#include "files/LegacyTextFields.h"
#include "plot/ALink.h"

#include <QDataStream>

LegacyLinkRecord LegacyLinkRecord::fromLink(const ALink &link)
{
    LegacyLinkRecord r;
    r.mode = link.linkMode;
    // The values alternate linear and power, first for A and then for B; toLink relies on the same
    // order.
    r.values[0] = link.linearA;
    r.values[1] = link.powerA;
    r.values[2] = link.linearB;
    r.values[3] = link.powerB;
    return r;
}

ALink LegacyLinkRecord::toLink() const
{
    ALink link;
    link.linkMode = mode;
    link.linearA = values[0];
    link.powerA = values[1];
    link.linearB = values[2];
    link.powerB = values[3];
    return link;
}

QDataStream &readLegacyLinkRecord(QDataStream &in, LegacyLinkRecord &record)
{
    LegacyLinkRecord r;
    in >> r.mode >> r.spare;
    readDoubles(in, r.values, 4);
    checkLegacyStream(in);
    record = r;
    return in;
}

QDataStream &writeLegacyLinkRecord(QDataStream &out, const LegacyLinkRecord &record)
{
    out << record.mode << record.spare;
    writeDoubles(out, record.values, 4);
    return out;
}
