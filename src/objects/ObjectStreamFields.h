#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVector>

class QDataStream;

// Geometry fields of drawing-object records, always as doubles whatever
// precision the stream is set to. Point lists carry a uint32 count that is
// checked against what the stream still holds (and against a limit) before
// anything is allocated; a count that cannot be right throws
// ZPException(8, 16).
namespace ObjectStreamFields {

void writeRect(QDataStream &out, const QRectF &r);
QRectF readRect(QDataStream &in);
void writePoint(QDataStream &out, const QPointF &p);
QPointF readPoint(QDataStream &in);
// The plot's own limit on internal coordinates.
constexpr double CoordinateLimit = 1e7;
// A point an object stands at: finite and within CoordinateLimit, else the
// damaged-stream error (its place on a device would not fit an int).
QPointF readPlacedPoint(QDataStream &in);
void writeSize(QDataStream &out, const QSizeF &s);
QSizeF readSize(QDataStream &in);
void writePoints(QDataStream &out, const QVector<QPointF> &points);
QVector<QPointF> readPoints(QDataStream &in, qint64 limit);

} // namespace ObjectStreamFields
