/*
 * Gives plot items a host with fixed, simple geometry and records what they ask of it. Points pass
 * between three spaces: plot units from 0 to 6000, page points from 0 to 600, and widget pixels
 * that follow dpi. A test sets the public fields before the edit or drawing, then reads the
 * counters and lists.
 */
#pragma once

#include "core/ColorPalette.h"
#include "core/GeometryHelpers.h"
#include "plot/PlotItemHost.h"

#include <QPainter>
#include <QVector>

// A plot whose 600-point page is the plot-unit square, shown at a chosen
// resolution with its page at the widget's origin. It counts the window
// effects that item edits ask for.
class FakePlotItemHost : public PlotItemHost
{
public:
    FakePlotItemHost() { initColorPalette(style.palette); }

    QRectF pageRect() const override { return QRectF(0, 0, 600, 600); }
    QPointF mapPlotToPagePoint(const QPointF &p) const override
    {
        // Ten plot units make one page point: the centre (3000, 3000) lands on (300, 300).
        return mapPointBetweenRects(p, plotUnits(), pageRect());
    }
    QPointF mapPageToPlotPoint(const QPointF &p) const override
    {
        return mapPointBetweenRects(p, pageRect(), plotUnits());
    }
    QPointF mapPlotToTargetPoint(const QPointF &p, const QRectF &target) const override
    {
        return mapPointBetweenRects(p, plotUnits(), target);
    }
    // At 72 dpi a pixel equals a page point; at 144 the factor is 2 and the page covers 1200 by
    // 1200 pixels.
    QRectF pageRectInWidget() const override { return scaleRect(pageRect(), dpi / 72); }
    QRectF mapWidgetToPageRect(const QRectF &r) const override
    {
        return mapRectBetweenRects(r, pageRectInWidget(), pageRect());
    }
    double resolution() const override { return dpi; }
    PlotLabelStyle labelStyle() const override { return style; }
    LegendSampleStyle legendSampleStyle(int) const override { return LegendSampleStyle(); }
    double bubbleDiameter(int, int) const override { return 10; }
    // Code 0 is one point wide: 1 pixel at 72 dpi. Code 2 at 144 gives 3 * 144 / 72 = 6.
    double lineWidthForCode(int code, double res) const override { return (code + 1) * res / 72; }
    void drawMarkerSymbol(QPainter &, int, int, const QPointF &, int, const QColor &, const QColor &,
                          const QColor &) const override
    {
    }

    // A default QColor is invalid, so the page has no background until a test sets one.
    bool hasNoBackground() const override { return !background.isValid(); }
    QColor pageBackgroundColor() const override { return background; }
    bool showsGrid() const override { return grid; }
    int plotType() const override { return type; }
    // Counts calls with false as well as true.
    void markWindowModified(bool) override { ++modified; }
    void repaintPageRect(const QRectF &) override { ++repaints; }
    void detachFitLabel(int label) override { detachedLabels.append(label); }
    void detachFitTable(int object) override { detachedTables.append(object); }
    void hideTitle() override { hidden.append(QStringLiteral("title")); }
    void hideLegend() override { hidden.append(QStringLiteral("legend")); }
    void hideFitEquations() override { hidden.append(QStringLiteral("fits")); }

    static QRectF plotUnits() { return QRectF(0, 0, 6000, 6000); }

    double dpi = 72;
    int type = 2;
    bool grid = false;
    QColor background;
    PlotLabelStyle style;
    int modified = 0;
    int repaints = 0;
    QVector<int> detachedLabels;
    QVector<int> detachedTables;
    QStringList hidden;
};
