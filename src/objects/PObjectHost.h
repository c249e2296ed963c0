#pragma once

#include "objects/ArrowHeadSpec.h"
#include "objects/TableLabelOptions.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QVector>

class PlotAreaHost;
class QPainter;

// What a drawing object needs of the plot or layout that holds it: the
// coordinate mappings (plot units 0..6000 over the inner frame, page points,
// device pixels of a target rectangle that stands for the whole page), the
// page's colours and grid, and the operations on the item chains that groups
// hand their members to.
class PObjectHost
{
public:
    virtual ~PObjectHost();

    virtual double resolution() const = 0;
    // The page in points.
    virtual QRectF pageRect() const = 0;
    virtual QPointF mapPlotToPagePoint(const QPointF &plotPoint) const = 0;
    virtual QPointF mapPageToPlotPoint(const QPointF &pagePoint) const = 0;
    // Rectangles through their two corners, normalised.
    virtual QRectF mapPlotToPageRect(const QRectF &plotRect) const;
    virtual QRectF mapPageToPlotRect(const QRectF &pageRect) const;
    // Plot units and page rectangles into a target rectangle that stands for
    // the page.
    virtual QPointF mapPlotToTargetPoint(const QPointF &plotPoint, const QRectF &target) const;
    virtual QRectF mapPlotRectToFrame(const QRectF &plotRect, const QRectF &target) const;
    QRectF mapPageToTargetRect(const QRectF &pageRect, const QRectF &target) const;
    // A point of the widget that shows the page, in page points. The
    // default is a page drawn unscrolled at the host's resolution from its
    // top-left corner.
    virtual QPointF mapWidgetToPagePoint(const QPointF &widgetPoint) const;

    virtual QColor paletteColor(int index) const = 0;
    virtual bool hasNoBackground() const = 0;
    virtual QColor pageBackgroundColor() const = 0;
    virtual bool showsGrid() const = 0;
    // The application's length unit: centimetres rather than inches.
    virtual bool usesMetricUnits() const = 0;

    // The plot's arrowhead table, entry i of arrow style i; empty for a host
    // without one.
    virtual QVector<ArrowHeadSpec> arrowHeadTable() const { return {}; }
    // The text settings tables measure and draw their cells with, from the
    // plot's label options; the defaults for a host without them.
    virtual TableLabelOptions tableLabelOptions() const { return {}; }
    // The objects have changed under the mouse: the page is painted again.
    virtual void repaintObjects() {}

    // Item chains of the order list, from an order index.
    virtual void drawItemChain(QPainter &painter, const QRectF &target, double resolution,
                               double textScale, int start, bool onScreen, int outputMode) = 0;
    virtual void moveItemChain(int first, const QPointF &offsetOrPoint, bool relative) = 0;
    // Union of the page bounds of the chain's visible items.
    virtual QRectF itemsBoundingRect(int first, int boundsMode) const = 0;
    virtual void scaleItemChain(int first, const QRectF &oldPage, const QRectF &newPage,
                                bool repaint) = 0;
    // The object kind held at an order index (AbstractPObject::Kind), or one
    // of these.
    static constexpr int LabelItemKind = 0;
    static constexpr int NoItemKind = -1;
    virtual int itemKind(int orderIndex) const = 0;
    // The group whose chain holds the item; for a negative argument its negation.
    virtual int parentGroupOf(int orderIndex) const = 0;
    // Page bounds of the label held at an order index, empty when none.
    virtual QRectF labelBoundsAt(int orderIndex, int boundsMode) const = 0;

    // Legend boxes (plot units) and the legend layout.
    virtual QRectF legendBoxRect(int orderIndex) const = 0;
    virtual void setLegendBoxRect(int orderIndex, const QRectF &plotRect) = 0;
    virtual QRectF legendBoxRectForScale(QPainter &painter, int orderIndex, double resolution,
                                         double textScale, const QRectF &page) = 0;
    virtual void arrangeLegendLabels(const QRectF &pageRect, int group) = 0;

    // The plot's recorded graphics, markers and older pictures, drawn into
    // the target in the plot-data item's place, antialiasing off, the
    // painter restored. False, having drawn nothing, when the axes frame
    // covers nothing of the target; a host without recorded graphics draws
    // nothing.
    virtual bool drawPlotData(QPainter &painter, const QRectF &target, double resolution, int outputMode);
    // The plot whose area the plot-data item is; null for a host without
    // one (a layout page, a test's plain page).
    virtual PlotAreaHost *plotArea() const { return nullptr; }
};
