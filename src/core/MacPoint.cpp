/*
 * Turns Qt points and sizes into vertical-first 16-bit pairs and streams them as v, then h. The
 * factories pass y or height before x or width to match the field order, and coordinate() does the
 * narrowing for them.
 */
#include "core/MacPoint.h"

#include <QDataStream>

#include <cmath>
#include <limits>

qint16 MacPoint::coordinate(double value)
{
    constexpr double lo = std::numeric_limits<qint16>::min();
    constexpr double hi = std::numeric_limits<qint16>::max();
    if (std::isnan(value))
        return 0;
    // Clamping has to come before rounding, because qRound is not defined for a double beyond the
    // int range; 40000.0 becomes 32767.
    return qint16(qRound(qBound(lo, value, hi)));
}

MacPoint MacPoint::fromPointF(const QPointF &p)
{
    return MacPoint{coordinate(p.y()), coordinate(p.x())};
}

MacPoint MacPoint::fromSize(const QSize &s)
{
    return MacPoint{coordinate(s.height()), coordinate(s.width())};
}

MacPoint MacPoint::fromSizeF(const QSizeF &s)
{
    return MacPoint{coordinate(s.height()), coordinate(s.width())};
}

MacPoint MacPoint::fromXY(int x, int y)
{
    return MacPoint{coordinate(y), coordinate(x)};
}

MacPoint MacPoint::fromXYF(double x, double y)
{
    return MacPoint{coordinate(y), coordinate(x)};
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
