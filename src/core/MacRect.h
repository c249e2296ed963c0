#pragma once

#include <QRect>
#include <QRectF>
#include <QSize>

class QDataStream;

// QuickDraw rectangle of the legacy documents: top, left, bottom, right.
struct MacRect
{
    qint16 top = 0;
    qint16 left = 0;
    qint16 bottom = 0;
    qint16 right = 0;

    MacRect() = default;
    MacRect(short t, short l, short b, short r) : top(t), left(l), bottom(b), right(r) {}

    // Each side through MacPoint::coordinate: saturated, NaN 0.
    static MacRect fromRectF(const QRectF &r);
    static MacRect fromSize(const QSize &s);
    // QRect keeps bottom and right inclusive: its height is bottom - top + 1.
    QRect toRect() const;
    QRectF toRectF() const;

    bool operator==(const MacRect &o) const
    {
        return top == o.top && left == o.left && bottom == o.bottom && right == o.right;
    }
    bool operator!=(const MacRect &o) const { return !(*this == o); }
};

QDataStream &operator<<(QDataStream &out, const MacRect &r);
QDataStream &operator>>(QDataStream &in, MacRect &r);
