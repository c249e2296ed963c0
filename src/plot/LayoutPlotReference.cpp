/*
 * Writes and reads one plot reference as a tagged record: header, item, window, title, in the same
 * order both ways.
 */
#include "plot/LayoutPlotReference.h"

#include "core/RecordTags.h"
#include "data/ColumnStream.h"

#include <QDataStream>

QDataStream &operator<<(QDataStream &out, const LayoutPlotReference &reference)
{
    writeRecordHeader(out, RecordTags::LayoutEntry);
    out << reference.layoutItem << reference.plotWindow << reference.title;
    return out;
}

QDataStream &operator>>(QDataStream &in, LayoutPlotReference &reference)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::LayoutEntry);
    LayoutPlotReference next;
    in >> next.layoutItem >> next.plotWindow >> next.title;
    // Must stay ahead of the assignment, so that a half-read record never reaches the caller's
    // reference.
    guard.check();
    reference = next;
    return in;
}
