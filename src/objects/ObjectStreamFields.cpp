#include "objects/ObjectStreamFields.h"

#include "core/StreamPrimitives.h"

#include <QDataStream>

#include <cmath>

namespace ObjectStreamFields {

void writeRect(QDataStream &out, const QRectF &r)
{
    const double v[4] = {r.x(), r.y(), r.width(), r.height()};
    writeDoubles(out, v, 4);
}

QRectF readRect(QDataStream &in)
{
    double v[4];
    readDoubles(in, v, 4);
    return QRectF(v[0], v[1], v[2], v[3]);
}

void writePoint(QDataStream &out, const QPointF &p)
{
    const double v[2] = {p.x(), p.y()};
    writeDoubles(out, v, 2);
}

QPointF readPoint(QDataStream &in)
{
    double v[2] = {0, 0};
    readDoubles(in, v, 2);
    return QPointF(v[0], v[1]);
}

QPointF readPlacedPoint(QDataStream &in)
{
    const QPointF p = readPoint(in);
    if (!(std::fabs(p.x()) <= CoordinateLimit && std::fabs(p.y()) <= CoordinateLimit))
        throwDamagedStream();
    return p;
}

void writeSize(QDataStream &out, const QSizeF &s)
{
    const double v[2] = {s.width(), s.height()};
    writeDoubles(out, v, 2);
}

QSizeF readSize(QDataStream &in)
{
    double v[2];
    readDoubles(in, v, 2);
    return QSizeF(v[0], v[1]);
}

void writePoints(QDataStream &out, const QVector<QPointF> &points)
{
    out << quint32(points.size());
    for (const QPointF &p : points)
        writePoint(out, p);
}

QVector<QPointF> readPoints(QDataStream &in, qint64 limit)
{
    quint32 count = 0;
    in >> count;
    checkStreamCount(in, qint64(count), 16, limit);
    QVector<QPointF> points;
    // A sequential stream cannot vouch for the count; grow as points arrive.
    points.reserve(int(qMin<quint32>(count, 4096)));
    for (quint32 i = 0; i < count; ++i)
        points.append(readPoint(in));
    return points;
}

} // namespace ObjectStreamFields
