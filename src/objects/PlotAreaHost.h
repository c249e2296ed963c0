#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QRectF>

// What the plot-data item needs of the plot whose area it is: the axes
// frame, the axes and pie slices it can select, and the frame moves that
// rebuild the plot. Page points throughout, widget pixels where named.
class PlotAreaHost
{
public:
    virtual ~PlotAreaHost();

    // The axes frame on the page; empty when the plot has none.
    virtual QRectF axisFrameOnPage() const = 0;
    // The X axis is drawn vertically.
    virtual bool plotAxesSwapped() const = 0;
    virtual bool isPiePlot() const = 0;
    // Moves a page band by the axis's offset from its frame edge; false
    // when the axis sits on its edge.
    virtual bool offsetAxisBand(QRectF &band, int axis) const = 0;
    // Grows a page frame by the axis lines moved off it.
    virtual void uniteAxisLines(QRectF &frame) const = 0;
    virtual bool isAxisVertical(int axis) const = 0;
    // Drags an axis across itself by a page offset; false when it did not move.
    virtual bool moveAxisOffset(int axis, const QPointF &pageOffset) = 0;
    virtual void rememberPlotSettingsAsDefaults() = 0;
    // The plot's inner rectangle (the frame the axes are laid out in).
    virtual QRectF innerRectOnPage() const = 0;
    virtual void setInnerRectOnPage(const QRectF &rect) = 0;
    // The legend boxes of both legends fitted to their labels again.
    virtual void fitLegendBoxes() = 0;
    // A rebuild with all arguments 0.
    virtual void rebuildPlot() = 0;
    virtual QPointF mapPageToWidget(const QPointF &pagePoint) const = 0;
    virtual QRectF mapPageToWidget(const QRectF &pageRect) const = 0;

    // Pie slices: the pie and each slice's rectangle on the page, its start
    // and sweep in degrees from the top, and its two edge points and centre.
    virtual int pieSliceCount() const = 0;
    virtual QRectF pieRectOnPage() const = 0;
    virtual QRectF pieSliceRectOnPage(int slice) const = 0;
    virtual double pieSliceStart(int slice) const = 0;
    virtual double pieSliceSweep(int slice) const = 0;
    virtual QPolygonF pieSliceMarks(int slice) const = 0;
};
