#include "plot/PlotPointEntry.h"

#include "core/RecordTags.h"
#include "core/StreamPrimitives.h"
#include "plot/PlotMarkPoint.h"

#include <QDataStream>

QDataStream &PlotPointEntry::write(QDataStream &out) const
{
    writeRecordHeader(out, RecordTags::PlotPointEntry);
    PlotMarkPoint(position.x(), position.y(), variable).write(out);
    writeDouble(out, size);
    return out;
}

QDataStream &PlotPointEntry::read(QDataStream &in)
{
    readRecordHeader(in, RecordTags::PlotPointEntry);
    PlotMarkPoint base;
    base.read(in);
    const double s = readDouble(in);
    if (in.status() == QDataStream::Ok) {
        position = QPointF(base.x, base.y);
        variable = base.variable;
        size = s;
    }
    return in;
}

PlotPointEntry copyWithValue(const PlotPointEntry &from, double size)
{
    PlotPointEntry copy(from.position, from.variable);
    copy.size = size;
    return copy;
}
