#pragma once

#include <QLineF>
#include <QPointF>
#include <QRectF>

#include <cmath>

// Device coordinates that the painter can be handed. A damaged record can
// carry NaN, infinite or enormous coordinates; a shape beyond this many
// pixels lies thousands of pages off any device and is not drawn, so no
// painter call sees them.
namespace DrawableGeometry {

constexpr double kLimit = 16777216.0; // 2^24 pixels

inline bool isDrawable(double v)
{
    return std::isfinite(v) && std::fabs(v) <= kLimit;
}

inline bool isDrawable(const QPointF &p)
{
    return isDrawable(p.x()) && isDrawable(p.y());
}

inline bool isDrawable(const QRectF &r)
{
    return isDrawable(r.topLeft()) && isDrawable(r.bottomRight()) && isDrawable(r.width())
        && isDrawable(r.height());
}

inline bool isFinite(const QPointF &p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

inline bool isFinite(const QRectF &r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width())
        && std::isfinite(r.height()) && isFinite(r.bottomRight());
}

inline bool isFinite(const QLineF &l)
{
    return isFinite(l.p1()) && isFinite(l.p2());
}

} // namespace DrawableGeometry
