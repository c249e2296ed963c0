#include "app/AppPlotDialogs.h"

#include "axes/GeneratedLabels.h"
#include "core/AppShell.h"
#include "core/WindowBase.h"
#include "datawindow/SmallDialogRunner.h"
#include "dialogs/AxisFormula.h"
#include "dialogs/AxisOptionsDialog.h"
#include "dialogs/EditArrowHead.h"
#include "dialogs/EditPlotColorPalette.h"
#include "dialogs/ErrorBarVariableDialog.h"
#include "dialogs/ImageExportSettings.h"
#include "dialogs/LabelEditor.h"
#include "dialogs/NumberFormatDate.h"
#include "dialogs/NumberFormatDouble.h"
#include "dialogs/PlotOptions.h"
#include "dialogs/PlotSize.h"
#include "dialogs/PlotViewDialog.h"
#include "dialogs/TextOptionsDialog.h"
#include "dialogs/VariableSettingsDialog.h"
#include "plot/Plot.h"
#include "plot/PlotDialogPrompt.h"
#include "plottypes/PlotWidgetRebuildHost.h"
#include "plotwindow/LayoutObjSize.h"
#include "plotwindow/LayoutUnits.h"
#include "plotwindow/RulerAndGridDialog.h"
#include "plotwindow/SaveLayoutDialog.h"
#include "plotwindow/tableeditor/TableEditor.h"

#include <algorithm>

namespace {

// The link of the second axis the request names, in the answer's copy of
// the settings; the linear form while that axis is linear.
bool runAxisFormula(const PlotDialogRequest &request, PlotDialogAnswer &answer)
{
    AppShell *shell = appShell();
    AxisOptions &axes = answer.settings.axes;
    const bool x2 = request.page == Axis::X2Index;
    const Axis &axis = x2 ? axes.x2Axis : axes.y2Axis;
    AxisFormula dialog(x2 ? &axes.xLink : &axes.yLink, x2, axis.isLinear(), shell ? shell->mainWindowWidget() : nullptr);
    return SmallDialogRunner::run(dialog) == QDialog::Accepted;
}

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

// The dialog edits the plot's own settings, so that Preview shows on the
// plot; the command gets them back with the dialog's result as its code.
bool runVariableSettings(const PlotDialogRequest &request, PlotDialogAnswer &answer)
{
    Plot *plot = request.plot;
    int result = 0;
    AppShell *shell = appShell();
    QWidget *parent = plot ? static_cast<QWidget *>(plot) : shell ? shell->mainWindowWidget() : nullptr;
    VariableSettingsDialog dialog(plot ? &plot->settings : &answer.settings, &result, request.page, plot, parent);
    const bool accepted = SmallDialogRunner::run(dialog) == QDialog::Accepted;
    if (plot)
        answer.settings = plot->settings;
    answer.changeCode = result;
    return accepted;
}

// The dialog writes the plot's error bars itself on OK; the command's copy
// of the settings takes them, so that storing the copy keeps them.
bool runErrorBars(const PlotDialogRequest &request, PlotDialogAnswer &answer)
{
    Plot *plot = request.plot;
    if (!plot)
        return false;
    AppShell *shell = appShell();
    ErrorBarVariableDialog dialog(plot, shell ? shell->mainWindowWidget() : nullptr);
    if (!dialog.hasVariables() || SmallDialogRunner::run(dialog) != QDialog::Accepted)
        return false;
    answer.settings.errorBars = plot->settings.errorBars;
    return true;
}

// Plot Options works on the plot's own settings so that it can preview;
// the change code goes back whether it was accepted or not.
bool runPlotOptions(const PlotDialogRequest &request, PlotDialogAnswer &answer)
{
    Plot *plot = request.plot;
    if (!plot)
        return false;
    int result = -1;
    PlotOptions dialog(&plot->settings, &result, plot, plot);
    const bool accepted = SmallDialogRunner::run(dialog) == QDialog::Accepted;
    answer.changeCode = result;
    return accepted;
}

// The equation labels always take plain numbers; value labels take dates
// or times when the Y axis shows a date column.
bool runLabelFormat(const PlotDialogRequest &request, PlotDialogAnswer &answer, bool dates)
{
    QWidget *parent = request.plot;
    if (dates) {
        NumberFormatDate dialog(&answer.format, parent);
        return SmallDialogRunner::run(dialog) == QDialog::Accepted;
    }
    NumberFormatDouble dialog(&answer.format, parent);
    return SmallDialogRunner::run(dialog) == QDialog::Accepted;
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

// The two style tables: the command hands over copies of the plot's and
// stores what comes back when it changed.
bool runArrowHeads(const PlotDialogRequest &request, PlotDialogAnswer &answer)
{
    AppShell *shell = appShell();
    QWidget *parent = request.plot ? request.plot->window() : shell ? shell->mainWindowWidget() : nullptr;
    EditArrowHead dialog(&answer.arrowHeads, answer.arrowStyle, parent);
    return SmallDialogRunner::run(dialog) == QDialog::Accepted;
}

bool runColorPalette(const PlotDialogRequest &request, PlotDialogAnswer &answer)
{
    AppShell *shell = appShell();
    QWidget *parent = request.plot ? request.plot->window() : shell ? shell->mainWindowWidget() : nullptr;
    EditPlotColorPalette dialog(&answer.palette, parent);
    return SmallDialogRunner::run(dialog) == QDialog::Accepted;
}

// The label editor on the answer's label: its text, alignment, rotation
// and erase flag are written back on OK.
bool runEditLabel(const PlotDialogRequest &request, PlotDialogAnswer &answer)
{
    PlotLabel &label = answer.label;
    int alignment = label.alignment;
    int rotation = label.rotation;
    bool erase = label.eraseBackground;
    AppShell *shell = appShell();
    QWidget *parent = request.plot ? request.plot->window() : shell ? shell->mainWindowWidget() : nullptr;
    const QVector<QColor> palette = request.plot ? request.plot->colorPalette : QVector<QColor>();
    LabelEditor dialog(&label.text, &alignment, &rotation, &erase, palette, answer.singleLabel,
                       answer.colourEditable, parent);
    if (SmallDialogRunner::run(dialog) != QDialog::Accepted)
        return false;
    label.alignment = qint16(alignment);
    label.rotation = qint16(rotation);
    label.eraseBackground = erase;
    return true;
}

// The editor writes the request's table on OK; the plot as its parent
// lends its palette and label options.
bool runEditTable(const PlotDialogRequest &request)
{
    if (!request.table)
        return false;
    AppShell *shell = appShell();
    QWidget *parent = request.plot ? static_cast<QWidget *>(request.plot)
                                   : shell ? shell->mainWindowWidget() : nullptr;
    TableEditor dialog(request.table, parent);
    return SmallDialogRunner::run(dialog) == QDialog::Accepted;
}

bool runLayoutItemSize(PlotDialogAnswer &answer)
{
    LayoutObjSize dialog(&answer.layoutGeometry, nullptr);
    return SmallDialogRunner::run(dialog) == QDialog::Accepted;
}

} // namespace

bool AppPlotDialogs::runDefaultPlotOptions(PlotSettings &defaults)
{
    int result = -1;
    PlotOptions dialog(&defaults, &result, nullptr, nullptr);
    return SmallDialogRunner::run(dialog) == QDialog::Accepted;
}

bool AppPlotDialogs::run(const PlotDialogRequest &request, PlotDialogAnswer &answer)
{
    switch (request.kind) {
    case PlotDialogKind::AxisOptions:
        return runAxisOptions(request, answer);
    case PlotDialogKind::AxisFormula:
        return runAxisFormula(request, answer);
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
    case PlotDialogKind::VariableSettings:
        return runVariableSettings(request, answer);
    case PlotDialogKind::ErrorBars:
        return runErrorBars(request, answer);
    case PlotDialogKind::PlotOptions:
        return runPlotOptions(request, answer);
    case PlotDialogKind::EquationFormat:
        return runLabelFormat(request, answer, false);
    case PlotDialogKind::ValueLabelFormat:
        return runLabelFormat(request, answer, request.dateFormat);
    case PlotDialogKind::ArrowHeads:
    case PlotDialogKind::LineArrowHead:
        // A line's own head comes as a table of one.
        return runArrowHeads(request, answer);
    case PlotDialogKind::EditLabel:
        return runEditLabel(request, answer);
    case PlotDialogKind::EditTable:
        return runEditTable(request);
    case PlotDialogKind::LayoutItemSize:
        return runLayoutItemSize(answer);
    case PlotDialogKind::ColorPalette:
        return runColorPalette(request, answer);
    case PlotDialogKind::ImageExportSettings:
        // The request's page is the picture kind; the copies are kind 0.
        // Always over a window, so that it stays in front of the window
        // it blocks: over the plot's, or the main window (plot scripts).
        return runImageExportSettings(answer.imageExport, request.page,
                                      request.plot ? request.plot->window()
                                                   : appShell() ? appShell()->mainWindowWidget() : nullptr);
    case PlotDialogKind::FontSelection:
    case PlotDialogKind::CustomFontSize:
        return PlotDialogPrompt::runFontDialog(request, answer);
    default:
        showNotImplementedMessage();
        return false;
    }
}
