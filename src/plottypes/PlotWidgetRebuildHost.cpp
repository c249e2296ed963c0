#include "plottypes/PlotWidgetRebuildHost.h"

#include "core/AppShell.h"
#include "plot/Plot.h"
#include "plotfit/PlotFitRuns.h"

#include <QUndoStack>

PlotSettings &PlotWidgetRebuildHost::settings()
{
    return m_plot.settings;
}

PlotDataSelection &PlotWidgetRebuildHost::selection()
{
    return m_plot.dataSelection;
}

PlotItemList &PlotWidgetRebuildHost::items()
{
    return m_plot.items;
}

PlotRebuildState &PlotWidgetRebuildHost::state()
{
    return m_plot.rebuildState;
}

void PlotWidgetRebuildHost::recalculateCurveFits(bool)
{
    PlotFitRuns(*this, m_plot.generalFits, &m_plot).recalculate();
}

void PlotWidgetRebuildHost::markWindowModified(bool modified)
{
    m_plot.markWindowModified(modified);
}

void PlotWidgetRebuildHost::setUpdatesEnabled(bool on)
{
    m_plot.setUpdatesEnabled(on);
}

void PlotWidgetRebuildHost::clearLinkedColumnFits(bool removeDrawnItems)
{
    m_plot.clearLinkedColumnFits(removeDrawnItems);
}

void PlotWidgetRebuildHost::setFitTablesVisible(bool show, int chainStart)
{
    m_plot.setFitTablesVisible(show, chainStart);
}

int PlotWidgetRebuildHost::makeFitResultsTable(ColumnCurveFit &fit, int variable)
{
    return m_plot.makeFitResultsTable(m_plot.settings, fit, m_plot.settings.fitResultFormat, variable);
}

int PlotWidgetRebuildHost::windowId() const
{
    return m_plot.ownerPlotWindowId;
}

void PlotWidgetRebuildHost::clearUndoStack()
{
    // Through the plot's recorder, which keeps its open steps in step with
    // the stack: clearing the stack itself would close them under it.
    m_plot.editRecorder().clearUndoHistory();
}

void PlotWidgetRebuildHost::resetWindowSize()
{
    m_plot.resize(m_plot.sizeHint());
}

void PlotWidgetRebuildHost::updateLayoutForPlot(int plotWindowId)
{
    if (AppShell *shell = appShell())
        shell->updateLayoutForPlot(plotWindowId);
}

PlotFrameGeometry PlotWidgetRebuildHost::defaultLayoutForType(int plotType) const
{
    return Plot::defaultFrameGeometry(plotType);
}

QVector<QColor> PlotWidgetRebuildHost::palette() const
{
    return m_plot.colorPalette.isEmpty() ? PlotRebuildHost::palette() : m_plot.colorPalette;
}

void PlotWidgetRebuildHost::clearLabelLayoutMemory()
{
    m_plot.rebuildState.labelLayout.clear();
}
