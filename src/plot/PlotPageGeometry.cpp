#include "plot/PlotPageGeometry.h"

#include "core/GeometryHelpers.h"
#include "plot/PlotTypes.h"

#include <algorithm>
#include <cmath>

QRectF PlotPageGeometry::placeRectOnPage(const QRectF &r, const QRectF &page, bool keep)
{
    if (r.width() > page.width() || r.height() > page.height()) {
        const double ratio = std::fabs(r.height()) > kDegenerateExtent ? r.width() / r.height() : 1.0;
        QRectF result = page;
        if (r.width() < r.height()) {
            result.setWidth(result.height() * ratio);
            if (result.width() > page.width()) {
                result = page;
                result.setHeight(result.width() / ratio);
            }
        } else {
            result.setHeight(result.width() / ratio);
            if (result.height() > page.height()) {
                result = page;
                result.setWidth(result.height() * ratio);
            }
        }
        result.moveCenter(page.center());
        return result;
    }
    if (!keep && r.intersects(page)) {
        if (r.left() >= page.left() && r.top() >= page.top())
            return r;
        QRectF moved = r;
        moved.moveTopLeft(QPointF(50, 25));
        return moved;
    }
    QRectF centred = r;
    centred.moveCenter(page.center());
    return centred;
}

PlotDimensions PlotPageGeometry::resizedDimensions(const PlotDimensions &current, int plotType, QRectF n,
                                                   QRectF o)
{
    n.setWidth(std::clamp(n.width(), MinimumPageSide, PlotDimensions::MaxPageExtent));
    n.setHeight(std::clamp(n.height(), MinimumPageSide, PlotDimensions::MaxPageExtent));
    // Polar and Pie pages keep room beside the round frame for the legend.
    double anchorRight = 0;
    bool anchored = false;
    if (plotType == PlotType::Polar) {
        n.setWidth(n.height() + 50);
        anchorRight = -25;
        anchored = true;
    } else if (plotType == PlotType::Pie) {
        n.setWidth(n.height() + 100);
        anchorRight = -100;
        anchored = true;
    }
    const QRectF stored = n;
    if (anchored) {
        o.moveRight(anchorRight);
        n.moveRight(anchorRight);
    }
    PlotDimensions next = current;
    next.pageRect = stored;
    next.innerRect = mapRectBetweenRects(current.innerRect, o, n);
    return next;
}
