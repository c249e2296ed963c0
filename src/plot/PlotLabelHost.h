#pragma once

#include "plot/LegendSampleStyle.h"
#include "plot/PlotLabelStyle.h"

#include <QColor>
#include <QLineF>
#include <QPen>
#include <QPointF>
#include <QRectF>

class QPainter;

// What a plot label needs of the plot that holds it: the plot's coordinate
// mappings, its style, the variables its legend samples show and the
// drawing of markers and dashed lines.
class PlotLabelHost
{
public:
    virtual ~PlotLabelHost();

    // Page points <-> plot units (0..6000 over the inner rectangle).
    virtual QPointF mapPlotToPagePoint(const QPointF &plotPoint) const = 0;
    virtual QPointF mapPageToPlotPoint(const QPointF &pagePoint) const = 0;
    // Plot units into a target rectangle that stands for the whole page.
    virtual QPointF mapPlotToTargetPoint(const QPointF &plotPoint, const QRectF &target) const = 0;
    // The page in widget coordinates, and widget rectangles back on the page.
    virtual QRectF pageRectInWidget() const = 0;
    virtual QRectF mapWidgetToPageRect(const QRectF &widgetRect) const = 0;
    // The widget's resolution in dots per inch.
    virtual double resolution() const = 0;

    virtual PlotLabelStyle labelStyle() const = 0;
    // The sample style of variable 0..98.
    virtual LegendSampleStyle legendSampleStyle(int variable) const = 0;
    // Bubble plots: half the width in points of the legend symbol of a
    // bubble whose size code (the entry's level) is that.
    virtual double bubbleDiameter(int variable, int level) const = 0;
    // The pen width of a line width code with the plot's line thickness.
    virtual double lineWidthForCode(int widthCode, double resolution) const = 0;
    // One marker symbol centred on the point, at a resolution scale in
    // percent, with the painter's pen width.
    virtual void drawMarkerSymbol(QPainter &painter, int markerType, int size,
                                  const QPointF &centre, int resolutionScale, const QColor &line,
                                  const QColor &fill, const QColor &background) const = 0;
    // A line in a line style (0 solid); this one dashes the pen with the
    // style's pattern.
    virtual void drawDashedLine(QPainter &painter, const QLineF &line, const QPen &pen,
                                int lineStyle, double resolution) const;
};
