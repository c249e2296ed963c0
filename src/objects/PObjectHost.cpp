#include "objects/PObjectHost.h"

#include "core/GeometryHelpers.h"

PObjectHost::~PObjectHost() = default;

QRectF PObjectHost::mapPlotToPageRect(const QRectF &plotRect) const
{
    return QRectF(mapPlotToPagePoint(plotRect.topLeft()), mapPlotToPagePoint(plotRect.bottomRight()))
        .normalized();
}

QRectF PObjectHost::mapPageToPlotRect(const QRectF &pageRect) const
{
    return QRectF(mapPageToPlotPoint(pageRect.topLeft()), mapPageToPlotPoint(pageRect.bottomRight()))
        .normalized();
}

QPointF PObjectHost::mapPlotToTargetPoint(const QPointF &plotPoint, const QRectF &target) const
{
    return mapPointBetweenRects(mapPlotToPagePoint(plotPoint), pageRect(), target);
}

QRectF PObjectHost::mapPlotRectToFrame(const QRectF &plotRect, const QRectF &target) const
{
    return mapPageToTargetRect(mapPlotToPageRect(plotRect), target);
}

QRectF PObjectHost::mapPageToTargetRect(const QRectF &pageRect, const QRectF &target) const
{
    return mapRectBetweenRects(pageRect, this->pageRect(), target);
}

QPointF PObjectHost::mapWidgetToPagePoint(const QPointF &widgetPoint) const
{
    const QRectF page = pageRect();
    const double r = resolution();
    const double s = r > 0 ? 72.0 / r : 1.0;
    return page.topLeft() + widgetPoint * s;
}

bool PObjectHost::drawPlotData(QPainter &, const QRectF &, double, int)
{
    return false;
}
