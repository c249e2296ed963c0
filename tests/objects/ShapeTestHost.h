#pragma once

#include "core/GeometryHelpers.h"
#include "objects/PObjectHost.h"

#include <QVector>

// A page of 200 x 150 points whose whole area is the plot-unit frame
// (6000 x 6000 units), at a chosen resolution, with a recording of the
// repaints and a settable arrowhead table and scroll offset.
class ShapeTestHost : public PObjectHost
{
public:
    static QRectF page() { return QRectF(0, 0, 200, 150); }
    static QRectF plotUnits() { return QRectF(0, 0, 6000, 6000); }

    double resolution() const override { return dpi; }
    QRectF pageRect() const override { return page(); }
    QPointF mapPlotToPagePoint(const QPointF &p) const override { return mapPointBetweenRects(p, plotUnits(), page()); }
    QPointF mapPageToPlotPoint(const QPointF &p) const override { return mapPointBetweenRects(p, page(), plotUnits()); }
    // The widget shows the page scrolled by the offset, at the resolution.
    QPointF mapWidgetToPagePoint(const QPointF &p) const override { return (p + scroll) * (72.0 / dpi); }
    QColor paletteColor(int index) const override { return index == 0 ? QColor(Qt::white) : QColor(Qt::black); }
    bool hasNoBackground() const override { return true; }
    QColor pageBackgroundColor() const override { return Qt::white; }
    bool showsGrid() const override { return false; }
    bool usesMetricUnits() const override { return false; }
    QVector<ArrowHeadSpec> arrowHeadTable() const override { return arrowHeads; }
    void repaintObjects() override { ++repaints; }
    void drawItemChain(QPainter &, const QRectF &, double, double, int, bool, int) override {}
    void moveItemChain(int, const QPointF &, bool) override {}
    QRectF itemsBoundingRect(int, int) const override { return QRectF(); }
    void scaleItemChain(int, const QRectF &, const QRectF &, bool) override {}
    int itemKind(int) const override { return NoItemKind; }
    int parentGroupOf(int i) const override { return i < 0 ? -i : -1; }
    QRectF labelBoundsAt(int, int) const override { return QRectF(); }
    QRectF legendBoxRect(int) const override { return QRectF(); }
    void setLegendBoxRect(int, const QRectF &) override {}
    QRectF legendBoxRectForScale(QPainter &, int, double, double, const QRectF &) override { return QRectF(); }
    void arrangeLegendLabels(const QRectF &, int) override {}

    // The plot's default table: entry i of style i.
    static QVector<ArrowHeadSpec> defaultArrowHeads()
    {
        QVector<ArrowHeadSpec> t;
        for (int i = 0; i < ArrowHeadSpec::TableSize; ++i)
            t << ArrowHeadSpec(qint16(i));
        return t;
    }

    // The page at the resolution, in device pixels from the origin.
    QRectF devicePage() const { return QRectF(0, 0, 200 * dpi / 72, 150 * dpi / 72); }

    double dpi = 72;
    QPointF scroll;
    QVector<ArrowHeadSpec> arrowHeads = defaultArrowHeads();
    int repaints = 0;
};
