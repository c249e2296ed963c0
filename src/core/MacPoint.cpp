#include "core/MacPoint.h"

#include <QDataStream>

MacPoint MacPoint::fromPointF(const QPointF &p)
{
    return MacPoint{qint16(qRound(p.y())), qint16(qRound(p.x()))};
}

MacPoint MacPoint::fromSize(const QSize &s)
{
    return MacPoint{qint16(s.height()), qint16(s.width())};
}

MacPoint MacPoint::fromSizeF(const QSizeF &s)
{
    return MacPoint{qint16(qRound(s.height())), qint16(qRound(s.width()))};
}

MacPoint MacPoint::fromXY(int x, int y)
{
    return MacPoint{qint16(y), qint16(x)};
}

MacPoint MacPoint::fromXYF(double x, double y)
{
    return MacPoint{qint16(qRound(y)), qint16(qRound(x))};
}

QDataStream &operator<<(QDataStream &out, const MacPoint &p)
{
    return out << p.v << p.h;
}

QDataStream &operator>>(QDataStream &in, MacPoint &p)
{
    return in >> p.v >> p.h;
}

void zeroLegacyRecord4(MacPoint &p)
{
    p = MacPoint();
}
