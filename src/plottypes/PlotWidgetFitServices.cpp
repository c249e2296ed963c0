#include "plottypes/PlotWidgetFitServices.h"

#include "data/ColumnCurveFit.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "datawindow/SmallDialogRunner.h"
#include "fit/FitKinds.h"
#include "plot/Plot.h"
#include "plotfit/CurveFitDialog.h"
#include "plotfit/CurveFitOptions.h"
#include "plotfit/FitResultsExport.h"
#include "plotfit/GeneralFitLibraryDialog.h"
#include "plotfit/PlotFitRuns.h"
#include "plottypes/PlotWidgetRebuildHost.h"

bool PlotWidgetFitServices::runCurveFitDialog(Plot &plot, int kind, bool *changed)
{
    CurveFitDialog dialog(&plot, kind, changed, &plot);
    return SmallDialogRunner::run(dialog) == QDialog::Accepted;
}

bool PlotWidgetFitServices::runFitOptionsDialog(Plot &plot)
{
    CurveFitOptions dialog(&plot.settings, &plot);
    return SmallDialogRunner::run(dialog) == QDialog::Accepted;
}

bool PlotWidgetFitServices::runFitLibraryDialog(Plot &plot, bool *refit)
{
    GeneralFitLibraryDialog dialog(&plot, &plot.generalFits, refit, &plot);
    return SmallDialogRunner::run(dialog) == QDialog::Accepted;
}

bool PlotWidgetFitServices::fitKind(Plot &plot, int kind)
{
    PlotWidgetRebuildHost host(plot);
    PlotFitRuns runs(host, plot.generalFits, &plot);
    if (FitKind::isRegression(kind))
        return runs.fitRegressionKind(kind);
    if (kind == FitKind::Weighted)
        return runs.fitWeightedKind();
    if (kind == FitKind::CubicSpline || kind == FitKind::Smooth || kind == FitKind::Interpolate)
        return runs.fitCurveKind(kind);
    if (ColumnCurveFit::isGeneralFitKind(kind))
        return runs.fitGeneralKind(kind);
    return false;
}

bool PlotWidgetFitServices::recomputeFits(Plot &plot, bool clearFirst)
{
    bool marked[FitKind::LastGeneral + 1] = {};
    bool any = false;
    const PlotDataSelection &sel = plot.dataSelection;
    for (const PlotVariableSlot &slot : sel.plottedVariables(plot.settings.plotType)) {
        DataWindow *w = sel.windowOf(slot.entry);
        Worksheet *sheet = w ? w->worksheet() : nullptr;
        QVector<ColumnCurveFit> *fits =
            sheet ? sheet->columnFitResults(sel.entries[slot.entry].columns[size_t(slot.slot)]) : nullptr;
        if (!fits)
            continue;
        for (ColumnCurveFit &fit : *fits) {
            if (clearFirst)
                fit.clearResults();
            if (fit.resultsStamp == 0 && fit.kind >= 0 && fit.kind <= FitKind::LastGeneral
                && fit.kind != FitKind::Unassigned) {
                marked[fit.kind] = true;
                any = true;
            }
        }
    }
    if (!any)
        return false;
    bool ran = false;
    for (int kind : {FitKind::Linear, FitKind::Polynomial, FitKind::Power, FitKind::Exponential,
                     FitKind::Logarithmic, FitKind::Weighted, FitKind::CubicSpline, FitKind::Smooth,
                     FitKind::Interpolate}) {
        if (marked[kind]) {
            fitKind(plot, kind);
            ran = true;
        }
    }
    for (int kind = FitKind::FirstGeneral; kind <= FitKind::LastGeneral; ++kind) {
        if (marked[kind] && plot.generalFits.isSlotUsed(kind - FitKind::FirstGeneral)) {
            fitKind(plot, kind);
            ran = true;
        }
    }
    return ran;
}

void PlotWidgetFitServices::exportAllFits(Plot &plot)
{
    FitResultsExport(plot).run();
}

void PlotWidgetFitServices::install()
{
    static PlotWidgetFitServices services;
    PlotFitServices::install(&services);
}
