/*
 * Converts point lists between the record's 16-bit points and the modern ones, and streams them as
 * a byte block. The stored count and the number of points held are separate values: reading keeps
 * both as found, and usedPoints reconciles them.
 */
#include "files/CarbonPointsObject.h"

#include "core/StreamPrimitives.h"

#include <QDataStream>

void Carbon_PointsObject::readBody(QDataStream &in)
{
    readCarbonPointsBody(in, *this);
}

void Carbon_PointsObject::write(QDataStream &out) const
{
    writeCarbonPointsBody(out, *this);
}

QVector<QPointF> Carbon_PointsObject::usedPoints() const
{
    // The count comes from the document: 10 with 6 points held gives 6, and -1 gives 0.
    const int n = qBound(0, int(count), points.size());
    QVector<QPointF> used;
    used.reserve(n);
    for (int i = 0; i < n; ++i)
        used.append(points.at(i).toPointF());
    return used;
}

void Carbon_PointsObject::setPoints(const QVector<QPointF> &modern, int maxPoints)
{
    const int n = qMin(modern.size(), maxPoints);
    points.resize(n);
    for (int i = 0; i < n; ++i)
        points[i] = MacPoint::fromPointF(modern.at(i));
    // Fits as long as maxPoints is at most 32767.
    count = qint16(n);
}

void readCarbonPointsBody(QDataStream &in, Carbon_PointsObject &record)
{
    record.readBoundsAndAttributes(in);
    qint32 length = 0;
    in >> record.reserved >> record.count >> record.closed >> record.pad >> length;
    const QByteArray bytes = readCarbonBytes(in, length);
    QDataStream list(bytes);
    // A length of 10 gives 2 points and leaves 2 bytes unused; a rejected length gives none,
    // whatever the count says.
    record.points.resize(bytes.size() / Carbon_PointsObject::PointBytes);
    readMacPoints(list, record.points.data(), record.points.size());
}

void writeCarbonPointsBody(QDataStream &out, const Carbon_PointsObject &record)
{
    writeCarbonHeader(out, record);
    if (record.isEmpty())
        return;
    record.writeBoundsAndAttributes(out);
    out << record.reserved << record.count << record.closed << record.pad
        << qint32(record.points.size() * Carbon_PointsObject::PointBytes);
    writeMacPoints(out, record.points.constData(), record.points.size());
}
