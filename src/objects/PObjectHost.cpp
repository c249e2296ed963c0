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

bool PObjectHost::drawPlotData(QPainter &, const QRectF &, double, int)
{
    return false;
}
