#include "app/AppPlotDialogs.h"

#include "axes/GeneratedLabels.h"
#include "core/AppShell.h"
#include "core/WindowBase.h"
#include "datawindow/SmallDialogRunner.h"
#include "plot/Plot.h"
#include "plot/PlotDialogPrompt.h"
#include "plottypes/PlotWidgetRebuildHost.h"
#include "plotwindow/LayoutUnits.h"
#include "plotwindow/RulerAndGridDialog.h"
#include "plotwindow/SaveLayoutDialog.h"

#include <algorithm>

namespace {

bool runRulersAndGrids(PlotDialogAnswer &answer)
{
    AppShell *shell = appShell();
    RulerAndGridSettings record{answer.showRulers, answer.showGrid, LayoutUnits::metric()};
    RulerAndGridDialog dialog(&record, shell ? shell->mainWindowWidget() : nullptr);
    if (SmallDialogRunner::run(dialog) != QDialog::Accepted)
        return false;
    answer.showRulers = record.displayRulers;
    answer.showGrid = record.displayGrids;
    LayoutUnits::setMetric(record.metric);
    return true;
}

bool runSaveLayout(const PlotDialogRequest &request, PlotDialogAnswer &answer)
{
    Plot *plot = request.plot;
    if (!plot)
        return false;
    const int typeIndex = std::clamp(request.plotType - 1, 0, PlotSettings::MaxPlotType - 1);
    int reset = 0;
    answer.frameGeometry = plot->frameGeometry;
    SaveLayoutDialog dialog(plot, typeIndex, &answer.frameGeometry, &reset, [plot](PlotFrameGeometry &g) {
        PlotWidgetRebuildHost host(*plot);
        GeneratedLabels::capturePlotLayout(host, g);
    });
    if (SmallDialogRunner::run(dialog) != QDialog::Accepted)
        return false;
    answer.resetDefaults = reset == 1;
    return true;
}

} // namespace

bool AppPlotDialogs::run(const PlotDialogRequest &request, PlotDialogAnswer &answer)
{
    switch (request.kind) {
    case PlotDialogKind::RulersAndGrids:
        return runRulersAndGrids(answer);
    case PlotDialogKind::SaveLayout:
        return runSaveLayout(request, answer);
    default:
        showNotImplementedMessage();
        return false;
    }
}
