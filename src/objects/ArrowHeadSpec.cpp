#include "objects/ArrowHeadSpec.h"

#include "core/RecordTags.h"
#include "data/ColumnStream.h"

#include <QDataStream>

void ArrowHeadSpec::setStyleDefaults(qint16 newStyle)
{
    style = newStyle;
    switch (newStyle) {
    case 1: case 4: case 6: case 9:
        length = 44; width = 16; inset = 28;
        break;
    case 5: case 10:
        length = 44; width = 13; inset = 40;
        break;
    default:
        length = 40; width = 12; inset = 32;
        break;
    }
}

QDataStream &operator<<(QDataStream &out, const ArrowHeadSpec &a)
{
    writeRecordHeader(out, RecordTags::ArrowHeadSpec);
    out << a.length << a.width << a.inset << a.style;
    return out;
}

QDataStream &operator>>(QDataStream &in, ArrowHeadSpec &a)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::ArrowHeadSpec);
    ArrowHeadSpec r;
    in >> r.length >> r.width >> r.inset >> r.style;
    guard.check();
    a = r;
    return in;
}
