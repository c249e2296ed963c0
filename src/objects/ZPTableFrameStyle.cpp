/*
 * Streams the frame's style and colour behind a tagged header; the reader holds both in locals, so
 * that a short record cannot change one without the other.
 */
#include "objects/ZPTableFrameStyle.h"

#include "core/RecordTags.h"

#include <QDataStream>

QDataStream &operator<<(QDataStream &out, const ZPTableFrameStyle &frame)
{
    writeRecordHeader(out, RecordTags::ZPTableFrameStyle);
    out << frame.style << frame.color;
    return out;
}

QDataStream &operator>>(QDataStream &in, ZPTableFrameStyle &frame)
{
    readRecordHeader(in, RecordTags::ZPTableFrameStyle);
    qint32 style = 0, color = 0;
    in >> style >> color;
    if (in.status() == QDataStream::Ok) {
        frame.style = style;
        frame.color = color;
    }
    return in;
}
