#pragma once

#include "objects/ArrowHeadSpec.h"
#include "objects/TableLabelOptions.h"
#include "plot/PlotLabelHost.h"

#include <QColor>
#include <QRectF>
#include <QVector>

class PlotAreaHost;
class QPainter;

// What a plot's item lists need of the plot beyond its labels' host: the
// page, its colours and grid, the plot type, and the window-side effects of
// item edits (modified mark, repaints, curve-fit links, the undoable hiding
// of the title, legend and fit equations). The defaults do nothing.
class PlotItemHost : public PlotLabelHost
{
public:
    ~PlotItemHost() override;

    // The page in points.
    virtual QRectF pageRect() const = 0;
    // The palette entry, black outside the palette.
    virtual QColor paletteColor(int index) const;
    virtual bool hasNoBackground() const { return false; }
    virtual QColor pageBackgroundColor() const { return Qt::white; }
    virtual bool showsGrid() const { return false; }
    virtual bool usesMetricUnits() const { return false; }
    virtual int plotType() const { return labelStyle().plotType; }

    virtual void markWindowModified(bool) {}
    // Repaints a page rectangle.
    virtual void repaintPageRect(const QRectF &) {}
    // The fit whose equation label or results table this was loses it.
    virtual void detachFitLabel(int) {}
    virtual void detachFitTable(int) {}
    // The delete command hides these instead of deleting them.
    virtual void hideTitle() {}
    virtual void hideLegend() {}
    virtual void hideFitEquations() {}

    // The plot-data item's drawing (PObjectHost::drawPlotData).
    virtual bool drawPlotData(QPainter &, const QRectF &, double, int) { return false; }
    // The arrowhead table of the plot's settings (PObjectHost::arrowHeadTable).
    virtual QVector<ArrowHeadSpec> arrowHeadTable() const { return {}; }
    // The text settings of the plot's tables (PObjectHost::tableLabelOptions).
    virtual TableLabelOptions tableLabelOptions() const { return {}; }
    // The plot-data item's plot (PObjectHost::plotArea).
    virtual PlotAreaHost *plotArea() const { return nullptr; }
};
