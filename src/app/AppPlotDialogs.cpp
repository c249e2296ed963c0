#include "app/AppPlotDialogs.h"

#include "axes/GeneratedLabels.h"
#include "core/AppShell.h"
#include "core/WindowBase.h"
#include "datawindow/SmallDialogRunner.h"
#include "dialogs/AxisOptionsDialog.h"
#include "dialogs/PlotSize.h"
#include "dialogs/PlotViewDialog.h"
#include "dialogs/TextOptionsDialog.h"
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

// The command's fields in and out of the dialog's record; the orientation
// the dialog leaves in the application's page set-up goes back with them.
bool runPlotSize(const PlotDialogRequest &request, PlotDialogAnswer &answer)
{
    PlotSizeFields &f = answer.sizes;
    PlotSizeValues values;
    values.originOn = f.changeOrigin;
    values.axisSizeOn = f.changeAxisSize;
    values.frameSizeOn = f.changeFrameSize;
    values.origin = QSizeF(f.origin.x(), f.origin.y());
    values.axisSize = f.axisSize;
    values.frameSize = f.frameSize;
    PlotSettings typeOnly;
    typeOnly.plotType = request.plotType;
    AppShell *shell = appShell();
    PlotSize dialog(&values, request.plot ? &request.plot->settings : &typeOnly,
                    shell ? shell->mainWindowWidget() : nullptr);
    if (SmallDialogRunner::run(dialog) != QDialog::Accepted)
        return false;
    f.changeOrigin = values.originOn;
    f.changeAxisSize = values.axisSizeOn;
    f.changeFrameSize = values.frameSizeOn;
    f.origin = QPointF(values.origin.width(), values.origin.height());
    f.axisSize = values.axisSize;
    f.frameSize = values.frameSize;
    if (shell)
        f.orientation = shell->plotPageSetup().orientation();
    return true;
}

bool runPlotView(PlotDialogAnswer &answer)
{
    AppShell *shell = appShell();
    PlotViewDialog dialog(&answer.percent, shell ? shell->mainWindowWidget() : nullptr);
    return SmallDialogRunner::run(dialog) == QDialog::Accepted;
}

// The dialog edits the copy of the settings the command hands over, with
// the plot's own palette; its result is the command's mode.
bool runTextOptions(const PlotDialogRequest &request, PlotDialogAnswer &answer)
{
    AppShell *shell = appShell();
    const QVector<QColor> palette = request.plot ? request.plot->colorPalette : QVector<QColor>();
    int result = 0;
    TextOptionsDialog dialog(&answer.settings, palette, &answer.textMasks, &result,
                             shell ? shell->mainWindowWidget() : nullptr);
    if (SmallDialogRunner::run(dialog) != QDialog::Accepted)
        return false;
    answer.textMode = result;
    return true;
}

// The dialog edits the plot's own settings in place (it previews them), or
// without a plot the copy of the settings for new plots the command hands
// over; its result cell is the command's change code.
bool runAxisOptions(const PlotDialogRequest &request, PlotDialogAnswer &answer)
{
    Plot *plot = request.plot;
    PlotSettings *settings = plot ? &plot->settings : &answer.settings;
    answer.changeCode = 0;
    AxisOptionsDialog dialog(settings, &answer.changeCode, request.page, plot, plot ? plot->window() : nullptr);
    return SmallDialogRunner::run(dialog) == QDialog::Accepted;
}

} // namespace

bool AppPlotDialogs::run(const PlotDialogRequest &request, PlotDialogAnswer &answer)
{
    switch (request.kind) {
    case PlotDialogKind::AxisOptions:
        return runAxisOptions(request, answer);
    case PlotDialogKind::RulersAndGrids:
        return runRulersAndGrids(answer);
    case PlotDialogKind::SaveLayout:
        return runSaveLayout(request, answer);
    case PlotDialogKind::PlotSize:
        return runPlotSize(request, answer);
    case PlotDialogKind::PlotView:
        return runPlotView(answer);
    case PlotDialogKind::TextOptions:
        return runTextOptions(request, answer);
    case PlotDialogKind::ImageExportSettings:
        // Until its dialog exists the copy settings are taken as they
        // stand, so that Copy and the embedded copy still work.
        return true;
    default:
        showNotImplementedMessage();
        return false;
    }
}
