// The plot's side of its curve fits. The Curve Fit menu's commands run the
// dialogs and fit runs of the installed PlotFitServices.

#include "plot/PlotFitCommands.h"

#include "plot/Plot.h"

#include "core/AppFolders.h"
#include "core/AppServices.h"
#include "data/ColumnCurveFit.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "plot/PlotFitServices.h"

#include <algorithm>

namespace {

// The worksheet and column of a plotted variable, the column clamped into
// its window; null when the window is gone or has no columns.
Worksheet *variableColumn(const PlotDataSelection &selection, const PlotVariableSlot &slot, int &column)
{
    DataWindow *w = selection.windowOf(slot.entry);
    Worksheet *sheet = w ? w->worksheet() : nullptr;
    if (!sheet || sheet->columnCount() <= 0)
        return nullptr;
    column = std::clamp(int(selection.entries[slot.entry].columns[size_t(slot.slot)]), 0, sheet->columnCount() - 1);
    return sheet;
}

// Removes the records of the kind (-1 any) without results from every
// plotted column, with their plot items.
void removeUncomputed(Plot &plot, int kind)
{
    for (const PlotVariableSlot &slot : plot.dataSelection.plottedVariables(plot.settings.plotType)) {
        int c = 0;
        Worksheet *sheet = variableColumn(plot.dataSelection, slot, c);
        QVector<ColumnCurveFit> *fits = sheet ? sheet->columnFitResults(c) : nullptr;
        if (!fits)
            continue;
        for (int i = fits->size() - 1; i >= 0; --i) {
            const ColumnCurveFit &fit = fits->at(i);
            if (fit.resultsStamp == 0 && (kind == -1 || fit.kind == kind)) {
                sheet->removeColumnFitResult(c, i, true);
                fits = sheet->columnFitResults(c);
                if (!fits)
                    break;
            }
        }
    }
}

} // namespace

bool Plot::variableHasFits(int variable) const
{
    const QVector<PlotVariableSlot> vars = dataSelection.plottedVariables(settings.plotType);
    if (variable < 0 || variable >= vars.size())
        return false;
    const PlotVariableSlot &slot = vars.at(variable);
    DataWindow *w = dataSelection.windowOf(slot.entry);
    const Worksheet *sheet = w ? w->worksheet() : nullptr;
    const int c = dataSelection.entries[slot.entry].columns[size_t(slot.slot)];
    return sheet && c >= 0 && c < sheet->columnCount() && sheet->columnHasFitResults(c);
}

bool Plot::removeVariableFits(int variable, bool removeItems)
{
    if (!variableHasFits(variable))
        return false;
    const PlotVariableSlot slot = dataSelection.plottedVariables(settings.plotType).at(variable);
    dataSelection.windowOf(slot.entry)
        ->worksheet()
        ->clearColumnFitResults(dataSelection.entries[slot.entry].columns[size_t(slot.slot)], removeItems);
    if (WindowBase *w = ownerWindow())
        w->adjustMenuState();
    return true;
}

void PlotFitCommands::removeUncomputedFitsOfKind(Plot &plot, int kind)
{
    removeUncomputed(plot, kind);
}

void PlotFitCommands::recomputeFits(Plot &plot, bool clearFirst)
{
    PlotFitServices *services = PlotFitServices::installed();
    if (!services)
        return;
    if (services->recomputeFits(plot, clearFirst) && !plot.dataSelection.isEmpty())
        removeUncomputed(plot, -1);
}

void PlotFitCommands::curveFit(Plot &plot, int kind)
{
    PlotFitServices *services = PlotFitServices::installed();
    if (plot.dataSelection.isEmpty()) {
        appBeep();
        return;
    }
    if (!services)
        return;
    bool changed = false;
    if (!services->runCurveFitDialog(plot, kind, &changed)) {
        if (WindowBase *w = plot.ownerWindow())
            w->adjustMenuState();
        return;
    }
    if (changed) {
        plot.markWindowModified(true);
        // A failed run leaves records of the kind that were never computed;
        // they go with their items rather than stay as empty fits.
        if (!plot.dataSelection.validate(true) && services->fitKind(plot, kind))
            removeUncomputed(plot, kind);
    }
    emit plot.rebuildThePlot(0);
}

void PlotFitCommands::fitOptions(Plot &plot)
{
    PlotFitServices *services = PlotFitServices::installed();
    if (!services || !services->runFitOptionsDialog(plot))
        return;
    plot.rememberSettingsAsDefaults();
    plot.markWindowModified(true);
    emit plot.rebuildThePlot(0, PlotRebuildFlag::RecalcFits);
}

void PlotFitCommands::generalFitMenu(Plot &plot)
{
    PlotFitServices *services = PlotFitServices::installed();
    if (!services)
        return;
    bool refit = false;
    if (!services->runFitLibraryDialog(plot, &refit))
        return;
    if (!plot.selfContained) {
        PlotFitServices::adoptLibrary(plot.generalFits);
        appFolders()->macroLibraryModified = true;
    }
    plot.markWindowModified(true);
    if (!refit)
        return;
    if (!plot.dataSelection.validate(true))
        recomputeFits(plot, false);
    emit plot.rebuildThePlot(0);
}

void PlotFitCommands::exportAllFits(Plot &plot)
{
    if (PlotFitServices *services = PlotFitServices::installed())
        services->exportAllFits(plot);
}
