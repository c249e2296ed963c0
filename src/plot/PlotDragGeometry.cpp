#include "plot/PlotDragGeometry.h"

#include "objects/AbstractPObject.h"
#include "plot/PlotTypes.h"

#include <algorithm>
#include <cmath>

namespace {

double signOf(double v)
{
    return v < 0 ? -1.0 : 1.0;
}

// Edges as four numbers, so that a handle may cross the opposite edge
// before the result is normalised.
struct Edges
{
    double l, t, r, b;
    double width() const { return r - l; }
    double height() const { return b - t; }
    QRectF rect() const { return QRectF(QPointF(l, t), QPointF(r, b)).normalized(); }
};

void moveHandle(Edges &e, int handle, double dx, double dy)
{
    switch (handle) {
    case 0: e.l += dx; e.t += dy; break;
    case 1: e.r += dx; e.t += dy; break;
    case 2: e.r += dx; e.b += dy; break;
    case 3: e.l += dx; e.b += dy; break;
    case 4: e.t += dy; break;
    case 5: e.r += dx; break;
    case 6: e.b += dy; break;
    case 7: e.l += dx; break;
    default: break;
    }
}

// The opposite handle of each handle, for the symmetric resize.
int oppositeHandle(int handle)
{
    static const int opposite[8] = {2, 3, 0, 1, 6, 7, 4, 5};
    return handle >= 0 && handle < 8 ? opposite[handle] : -1;
}

} // namespace

QRectF PlotDragGeometry::resizedRect(const QRectF &rect, const QPointF &offset, int handle, int flags)
{
    Edges e{rect.left(), rect.top(), rect.right(), rect.bottom()};
    double ratio = 1;
    if ((flags & KeepRatio) && rect.width() != 0 && rect.height() != 0)
        ratio = rect.width() / rect.height();
    const double dx = offset.x(), dy = offset.y();
    const bool corner = handle >= 0 && handle <= 3;

    if (flags & Symmetric) {
        moveHandle(e, handle, dx, dy);
        moveHandle(e, oppositeHandle(handle), -dx, -dy);
        if (corner) {
            const QRectF n = e.rect();
            const QPointF c = n.center();
            if (flags & Square) {
                const double side = std::max(n.width(), n.height());
                return QRectF(c.x() - side / 2, c.y() - side / 2, side, side);
            }
            if (flags & KeepRatio) {
                const double w = std::fabs(n.height()) * ratio;
                return QRectF(c.x() - w / 2, n.top(), w, n.height());
            }
        }
        return e.rect();
    }

    moveHandle(e, handle, dx, dy);
    if (corner && (flags & Square)) {
        const double side = std::max(std::fabs(e.width()), std::fabs(e.height()));
        const double sw = signOf(e.width()) * side, sh = signOf(e.height()) * side;
        switch (handle) {
        case 0: e.l = e.r - sw; e.t = e.b - sh; break;
        case 1: e.r = e.l + sw; e.t = e.b - sh; break;
        case 2: e.r = e.l + sw; e.b = e.t + sh; break;
        case 3: e.l = e.r - sw; e.b = e.t + sh; break;
        default: break;
        }
    } else if (flags & KeepRatio) {
        const double w = std::fabs(e.height()) * ratio;
        switch (handle) {
        case 0: case 3: e.l = e.r - w; break;   // anchored on the right
        case 1: case 2: case 4: case 6: e.r = e.l + w; break;
        case 5: case 7: e.b = e.t + std::fabs(e.width()) / ratio; break;
        default: break;
        }
    }
    return e.rect();
}

QPointF PlotDragGeometry::lockedOffset(const QPointF &offset, int flags)
{
    if (flags & HorizontalOnly)
        return QPointF(offset.x(), 0);
    if (flags & VerticalOnly)
        return QPointF(0, offset.y());
    return offset;
}

QPointF PlotDragGeometry::squareOffset(const QPointF &offset, int flags)
{
    if (!(flags & (HorizontalOnly | VerticalOnly)))
        return offset;
    const double m = std::fabs(offset.x()) >= std::fabs(offset.y()) ? offset.x() : offset.y();
    return QPointF(m, m);
}

int PlotDragGeometry::constraintClass(int kind, int plotType)
{
    switch (kind) {
    case 0:
        return 3;
    case AbstractPObject::MacPict:
    case AbstractPObject::Image:
    case AbstractPObject::Picture:
        return 5;
    case AbstractPObject::PlotData:
        return plotType == PlotType::Pie || plotType == PlotType::Polar ? 7 : 1;
    case AbstractPObject::Layout:
        return 4;
    default:
        return 1;
    }
}

int PlotDragGeometry::flagsForClass(int constraintClass, int handle, const Keys &keys, const QPointF &offset,
                                    bool direction, int flags)
{
    const int symmetric = keys.alt ? Symmetric : 0;
    switch (constraintClass) {
    case 0:
        if (!keys.alt)
            return flags;
        if (!keys.shift)
            return Duplicate | Constrained;
        if (offset.x() != 0)
            return HorizontalOnly | Constrained;
        if (offset.y() != 0)
            return VerticalOnly | Constrained;
        return Constrained;
    case 1:
        return (keys.shift && handle >= 0 && handle <= 3 ? Square | Constrained : Constrained) | symmetric;
    case 2:
        return (keys.shift ? Square | Constrained : Constrained) | symmetric;
    case 3:
    case 7:
        return KeepRatio | Constrained | symmetric;
    case 4:
    case 5:
        return (keys.shift ? Constrained : KeepRatio | Constrained) | symmetric;
    case 6:
        return (direction ? HorizontalOnly : VerticalOnly) | Constrained;
    case 8:
        return pageHandleFlags(handle, keys.shift);
    case 9:
        return Duplicate | Constrained;
    default:
        return flags;
    }
}

int PlotDragGeometry::pageHandleFlags(int handle, bool shift)
{
    switch (handle) {
    case 2: return shift ? Square | Constrained : Constrained;
    case 6: return VerticalOnly | Constrained;
    case 5: return HorizontalOnly | Constrained;
    default: return Constrained;
    }
}
