#pragma once

#include "axes/PlotRebuildHost.h"

class Plot;

// The recalculation's view of a live plot widget: its records, its owning
// window and the application as far as the application is running.
class PlotWidgetRebuildHost : public PlotRebuildHost
{
public:
    explicit PlotWidgetRebuildHost(Plot &plot) : m_plot(plot) {}

    PlotSettings &settings() override;
    PlotDataSelection &selection() override;
    PlotItemList &items() override;
    PlotRebuildState &state() override;
    // The plot's own colours, which the interior fill is tested against.
    QVector<QColor> palette() const override;

    void clearLabelLayoutMemory() override;
    void markWindowModified(bool modified) override;
    void setUpdatesEnabled(bool on) override;
    void clearLinkedColumnFits(bool removeDrawnItems) override;
    // The fit pass over the plot's variables (the records are always
    // cleared first).
    void recalculateCurveFits(bool clear) override;
    void setFitTablesVisible(bool show, int chainStart) override;
    // In the plot's fit-result number format.
    int makeFitResultsTable(ColumnCurveFit &fit, int variable) override;

    int windowId() const override;
    void clearUndoStack() override;
    void resetWindowSize() override;

    // Nothing: no column keeps a link list, since nothing in the program
    // adds to one or reads one.
    void clearColumnLinkLists(bool) override {}
    void updateLayoutForPlot(int plotWindowId) override;
    PlotFrameGeometry defaultLayoutForType(int plotType) const override;

private:
    Plot &m_plot;
};
