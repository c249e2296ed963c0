/*
 * Sets up, compares and streams the four positional cell styles and the frame that new tables
 * start from.
 */
#include "objects/ZPTableDefaults.h"

#include "core/RecordTags.h"

#include <QDataStream>

ZPTableDefaults::ZPTableDefaults()
{
    // Only departures from a plain cell are set: that one is centred (3) with lines of style 3, so
    // the body needs nothing here and the top row keeps its centring and its right line.
    corner.alignment = 2;
    corner.horizontalLineStyle = 4;
    corner.verticalLineStyle = 4;
    topRow.horizontalLineStyle = 4;
    leftColumn.alignment = 2;
    leftColumn.verticalLineStyle = 4;
}

bool ZPTableDefaults::operator==(const ZPTableDefaults &o) const
{
    return corner == o.corner && topRow == o.topRow && leftColumn == o.leftColumn && body == o.body
           && frame == o.frame;
}

QDataStream &operator<<(QDataStream &out, const ZPTableDefaults &defaults)
{
    writeRecordHeader(out, RecordTags::ZPTableDefaults);
    return out << defaults.corner << defaults.topRow << defaults.leftColumn << defaults.body << defaults.frame;
}

QDataStream &operator>>(QDataStream &in, ZPTableDefaults &defaults)
{
    readRecordHeader(in, RecordTags::ZPTableDefaults);
    ZPTableDefaults read = defaults;
    in >> read.corner >> read.topRow >> read.leftColumn >> read.body >> read.frame;
    if (in.status() == QDataStream::Ok)
        defaults = read;
    return in;
}
