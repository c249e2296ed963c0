#include "plot/PlotMarkPoint.h"

#include "core/RecordTags.h"

#include <QDataStream>
#include <QPointF>

QDataStream &PlotMarkPoint::write(QDataStream &out) const
{
    writeRecordHeader(out, RecordTags::PlotPoint);
    out << QPointF(x, y) << variable;
    return out;
}

QDataStream &PlotMarkPoint::read(QDataStream &in)
{
    readRecordHeader(in, RecordTags::PlotPoint);
    QPointF centre;
    qint16 v = 0;
    in >> centre >> v;
    if (in.status() == QDataStream::Ok) {
        x = centre.x();
        y = centre.y();
        variable = v;
    }
    return in;
}
