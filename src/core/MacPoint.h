#pragma once

#include <QPointF>
#include <QSize>
#include <QSizeF>

class QDataStream;

// QuickDraw point of the legacy documents: vertical first. Also serves as a
// size (v the height, h the width).
struct MacPoint
{
    qint16 v = 0;
    qint16 h = 0;

    // The value rounded (qRound) into a 16-bit field: beyond the int16
    // range it stays at the nearer end, NaN gives 0.
    static qint16 coordinate(double value);

    // Every form takes each value through coordinate().
    static MacPoint fromPointF(const QPointF &p);
    static MacPoint fromSize(const QSize &s);
    static MacPoint fromSizeF(const QSizeF &s);
    static MacPoint fromXY(int x, int y);
    static MacPoint fromXYF(double x, double y);
    QPointF toPointF() const { return QPointF(h, v); }
    QSizeF toSizeF() const { return QSizeF(h, v); }

    bool operator==(const MacPoint &o) const { return v == o.v && h == o.h; }
    bool operator!=(const MacPoint &o) const { return !(*this == o); }
};

QDataStream &operator<<(QDataStream &out, const MacPoint &p);
QDataStream &operator>>(QDataStream &in, MacPoint &p);

void zeroLegacyRecord4(MacPoint &p);
