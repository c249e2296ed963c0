/*
 * Converts Qt rectangles and sizes to four 16-bit sides and back, and streams the sides as top,
 * left, bottom, right. A size becomes a rectangle whose top left corner is at 0, 0.
 */
#include "core/MacRect.h"

#include "core/MacPoint.h"

#include <QDataStream>

MacRect MacRect::fromRectF(const QRectF &r)
{
    return MacRect(MacPoint::coordinate(r.top()), MacPoint::coordinate(r.left()), MacPoint::coordinate(r.bottom()),
                   MacPoint::coordinate(r.right()));
}

MacRect MacRect::fromSize(const QSize &s)
{
    return MacRect(0, 0, MacPoint::coordinate(s.height()), MacPoint::coordinate(s.width()));
}

QRect MacRect::toRect() const
{
    // Each setter moves one edge and leaves the opposite one in place. Left 10 and right 40 give a
    // width of 31 here and 30 in toRectF().
    QRect r;
    r.setTop(top);
    r.setLeft(left);
    r.setBottom(bottom);
    r.setRight(right);
    return r;
}

QRectF MacRect::toRectF() const
{
    QRectF r;
    r.setTop(top);
    r.setLeft(left);
    r.setBottom(bottom);
    r.setRight(right);
    return r;
}

QDataStream &operator<<(QDataStream &out, const MacRect &r)
{
    return out << r.top << r.left << r.bottom << r.right;
}

QDataStream &operator>>(QDataStream &in, MacRect &r)
{
    return in >> r.top >> r.left >> r.bottom >> r.right;
}
