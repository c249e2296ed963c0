#pragma once

#include "plot/PlotDimensions.h"

#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSize>

// Conversions between a plot's four coordinate spaces: page (points), the
// internal display-list space, plot units (0..6000 over the inner
// rectangle) and widget pixels (the page less the view origin, times
// resolution / 72). A value made for one state of the plot; every call
// answers a new value.
class PlotCoordinateMapper
{
public:
    static constexpr double PointsPerInch = 72.0;

    PlotCoordinateMapper(const PlotDimensions &dimensions, const QPointF &viewOrigin, double resolution);

    // Whether a resolution is 72 by Qt's fuzzy comparison: widget and page
    // then differ by the view origin alone.
    static bool isPointResolution(double resolution);

    QPointF pageToPlot(const QPointF &p) const;
    QPointF plotToPage(const QPointF &p) const;
    QRectF pageToPlot(const QRectF &r) const;
    QRectF plotToPage(const QRectF &r) const;
    QPolygonF pageToPlot(const QPolygonF &polygon) const;
    QPolygonF plotToPage(const QPolygonF &polygon) const;

    QPointF plotToInternal(const QPointF &p) const;
    QPolygonF plotToInternal(const QPolygonF &polygon) const;
    // A target stands for the whole internal rectangle (a paint device's
    // page, a picture frame).
    QPointF plotToTarget(const QPointF &p, const QRectF &target) const;
    QRectF plotToTarget(const QRectF &r, const QRectF &target) const;
    QPolygonF plotToTarget(const QPolygonF &polygon, const QRectF &target) const;
    QRectF internalToTarget(const QRectF &r, const QRectF &target) const;

    QPointF pageToWidget(const QPointF &p) const;
    QPointF widgetToPage(const QPointF &p) const;
    QRectF pageToWidget(const QRectF &r) const;
    QRectF widgetToPage(const QRectF &r) const;
    // The page rectangle in widget coordinates.
    QRectF pageRectInWidget() const;

    // The page in widget pixels, at least the canvas rectangle, plus 200
    // pixels of margin each way.
    QSize sizeHint() const;

private:
    template <typename F>
    static QPolygonF eachPoint(const QPolygonF &polygon, F f);

    PlotDimensions m_d;
    QPointF m_origin;
    double m_resolution;
};
