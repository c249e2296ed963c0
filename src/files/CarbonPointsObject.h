#pragma once

#include "core/MacPoint.h"
#include "files/CarbonRectObject.h"

#include <QPointF>
#include <QVector>

// The body of polygons and Bezier curves (kinds 5 and 7): bounds,
// attributes, 4 reserved bytes, int16 point count, int8 closed flag, int8
// 0, int32 byte length L, then L / 4 points in plot units. The count says
// how many of the points the object uses.
class Carbon_PointsObject : public Carbon_RectObject
{
public:
    static constexpr int PointBytes = 4;

    void readBody(QDataStream &in) override;
    void write(QDataStream &out) const override;

    // The first count points, at most those there are; none for a negative
    // count.
    QVector<QPointF> usedPoints() const;

    qint32 reserved = 0;
    qint16 count = 0;
    qint8 closed = 0;
    qint8 pad = 0;
    QVector<MacPoint> points;

protected:
    using Carbon_RectObject::Carbon_RectObject;
    // For writing: at most the first maxPoints of the points; the count is
    // the number kept.
    void setPoints(const QVector<QPointF> &modern, int maxPoints);
};

// L is checked against the bytes left before anything is allocated (a
// negative L, or one past the end, marks the stream ReadCorruptData); all
// L bytes are consumed, so a length that is not a multiple of 4 keeps the
// stream in step.
void readCarbonPointsBody(QDataStream &in, Carbon_PointsObject &record);
// Header first, then the body unless the slot is empty: the count as it
// stands and L = 4 x the points held.
void writeCarbonPointsBody(QDataStream &out, const Carbon_PointsObject &record);
