// The plot and layout windows' menu commands: most forward to their plot
// operation, those whose plot operation is not there yet say so through
// the prompt service; the style tables and the embedding commands are
// carried out here.

#include "core/AppServices.h"
#include "core/AppShell.h"
#include "core/ColorPalette.h"
#include "datawindow/SmallDialogRunner.h"
#include "plot/Plot.h"
#include "plot/PlotFitCommands.h"
#include "plotwindow/ArrangeLayout.h"
#include "plotwindow/LayoutBackground.h"
#include "plotwindow/LayoutWindow.h"
#include "plotwindow/PlotWindow.h"

#include <QDir>

#include <algorithm>

namespace {
constexpr int ClearText = 509;   // MiscStrings
}

void PlotWindow::doAxisOptions() { m_plot->axisOptionsCommand(0); }
void PlotWindow::doPlotOptions() { m_plot->plotOptionsCommand(); }
void PlotWindow::doVariableSettings() { m_plot->variableSettingsCommand(0); }
void PlotWindow::doTextOptions() { m_plot->textOptionsCommand(); }
void PlotWindow::doEditValueLabelFormat() { m_plot->valueLabelFormatCommand(); }
void PlotWindow::doEditEqnLabelFormat() { m_plot->equationFormatCommand(); }
void PlotWindow::doSavePlotLayout() { m_plot->saveLayoutCommand(); }
void PlotWindow::doPlotSizeDialog() { m_plot->plotSizeCommand(); }
void PlotWindow::doPlotViewDialog()
{
    PlotDialogRequest request;
    request.kind = PlotDialogKind::PlotView;
    request.plotType = plotType();
    PlotDialogAnswer answer;
    answer.percent = plotScalePercent();
    if (!PlotDialogPrompt::run(request, answer))
        return;
    // The answer is brought into the allowed range whatever the dialog let through. std::clamp
    // wants three arguments of one type, hence the int casts on the limits.
    const int percent = std::clamp(answer.percent, int(MinScalePercent), int(MaxScalePercent));
    // Dividing by 100.0 keeps the fraction: 75 gives 0.75 of BaseResolution, where dividing by the
    // integer 100 would give 0.
    setPlotScaleControlDPI(percent / 100.0 * BaseResolution);
    resetWindowSize();
}
void PlotWindow::doRulerGridDialog() { m_plot->rulersAndGridsCommand(); }
void PlotWindow::doTogglePlotTools() { togglePlotTools(); }
void PlotWindow::doAlignObjects(int how) { m_plot->alignSelection(how); }
void PlotWindow::doShiftLevelUp() { m_plot->shiftSelectionUp(); }
void PlotWindow::doShiftToFront() { m_plot->shiftSelectionToFront(); }
void PlotWindow::doShiftLevelDown() { m_plot->shiftSelectionDown(); }
void PlotWindow::doShiftToBack() { m_plot->shiftSelectionToBack(); }
void PlotWindow::doGroupSelection() { m_plot->groupSelection(); }
void PlotWindow::doUnGroupSelection() { m_plot->ungroupSelection(); }
void PlotWindow::doEditSelectedObject() { m_plot->editSelectedObject(); }
void PlotWindow::doCurveFit(int code) { PlotFitCommands::curveFit(*m_plot, code); }
void PlotWindow::doFitOptions() { PlotFitCommands::fitOptions(*m_plot); }
void PlotWindow::doGeneralFitMenu() { PlotFitCommands::generalFitMenu(*m_plot); }
void PlotWindow::doExportAllFits() { PlotFitCommands::exportAllFits(*m_plot); }
// The three display switches go through the push methods, so with recording on each becomes an
// undo step, and with recording off the base makes the change.
void PlotWindow::doSetDisplayLegend(bool on) { pushSetDisplayLegend(on); }
void PlotWindow::doSetDisplayTitle(bool on) { pushSetDisplayTitle(on); }
void PlotWindow::doSetDisplayEqn(bool on) { pushSetDisplayFitEqn(on); }
// The menu update comes last because the entry's check mark is read back from the plot's
// hasErrorBars. adjustMenuState does nothing when this window is not in front.
void PlotWindow::doSetErrorBars()
{
    m_plot->errorBarsCommand();
    adjustMenuState();
}
void PlotWindow::doSetAddValues(bool on)
{
    // adjustMenuState takes this entry's check mark from settings.showValues, so it has to run
    // after the plot has handled the switch.
    m_plot->setAddValues(on);
    adjustMenuState();
}
void PlotWindow::doSetOverlayMarkers(bool on)
{
    m_plot->setOverlayMarkers(on);
    adjustMenuState();
}
void PlotWindow::doExtractData()
{
    m_plot->extractOwnData();
    adjustMenuState();
}
void PlotWindow::doDuplicateSelection() { m_plot->duplicateSelectionCommand(); }

void PlotWindow::doClear(bool)
{
    // One step under the Clear text around the deletion's own macro.
    if (!m_plot->hasSelectedItems(1))
        return;
    // The return for an empty selection comes before this begin, so no empty step is left in the
    // history and the begin always meets its end. The deletion's macro nests inside: the depth
    // goes 1, 2, 1, 0, and only the last end closes the step.
    beginUndoMacro(ClearText);
    m_plot->deleteSelection();
    endUndoMacro();
}

void PlotWindow::doSelectAll() { m_plot->selectAll(); }

// Style tables ----------------------------------------------------------------

void PlotWindow::doEditArrowHeads()
{
    PlotDialogRequest request;
    request.kind = PlotDialogKind::ArrowHeads;
    request.plotType = plotType();
    request.plot = m_plot;
    PlotDialogAnswer answer;
    answer.arrowHeads = m_plot->settings.arrowHeads;
    answer.arrowStyle = m_plot->arrowStyle;
    if (!PlotDialogPrompt::run(request, answer))
        return;
    // An answer that changes nothing, or that is not a whole table, leaves
    // the plot, its window and the defaults as they were.
    if (answer.arrowHeads.size() != ArrowHeadSpec::TableSize || answer.arrowHeads == m_plot->settings.arrowHeads)
        return;
    // The table is set directly and not by a push method, so no undo command is pushed here and
    // the window has to be marked modified by hand.
    m_plot->settings.arrowHeads = answer.arrowHeads;
    m_plot->markWindowModified(true);
    m_plot->rememberSettingsAsDefaults();
}

void PlotWindow::doEditColorPalette()
{
    PlotDialogRequest request;
    request.kind = PlotDialogKind::ColorPalette;
    request.plotType = plotType();
    request.plot = m_plot;
    PlotDialogAnswer answer;
    answer.palette = m_plot->colorPalette;
    if (!PlotDialogPrompt::run(request, answer))
        return;
    // A palette of the wrong size, or one equal to the current one, ends here before the plot or
    // the application is touched.
    if (answer.palette.size() != ColorPaletteSize || answer.palette == m_plot->colorPalette)
        return;
    m_plot->colorPalette = answer.palette;
    m_plot->markWindowModified(true);
    // Without a shell the plot still keeps its new palette; only the application's palette and its
    // style flag are skipped.
    if (AppShell *app = appShell()) {
        app->setColorPalette(answer.palette);
        app->setStyleModified(true);
    }
}

// Embedding -------------------------------------------------------------------

void PlotWindow::doCopyOleObject()
{
    AppShell *app = appShell();
    if (layoutMode || !app)
        return;
    PlotDialogRequest request;
    request.kind = PlotDialogKind::ImageExportSettings;
    request.plotType = plotType();
    PlotDialogAnswer answer;
    answer.imageExport = app->oleCopySettings();
    if (!PlotDialogPrompt::run(request, answer))
        return;
    // A saved plot in the current format is linked to its file, unless its
    // item already lives inside another document.
    QString itemName = name;
    // The item is named after the window unless all the tests below hold; then it is named by the
    // file path with the platform's separators, so C:/a/b becomes C:\a\b on Windows.
    bool linked = false;
    if (!app->isOleItemEmbedded(plotWindowId) && hasFile && canSaveInPlace) {
        itemName = QDir::toNativeSeparators(filePath);
        linked = true;
    }
    // oleCopySettings returns a reference, so this changes the shell's own settings, and the next
    // copy's dialog starts from them. A cancelled dialog never gets here.
    app->oleCopySettings() = answer.imageExport;
    app->registerOleCopy(plotWindowId, itemName, answer.imageExport, linked);
}

void PlotWindow::doOleObjectSettings()
{
    AppShell *app = appShell();
    if (layoutMode || !app || !app->isOleWindow(plotWindowId))
        return;
    PlotDialogRequest request;
    request.kind = PlotDialogKind::ImageExportSettings;
    request.plotType = plotType();
    PlotDialogAnswer answer;
    answer.imageExport = oleSettings;
    if (!PlotDialogPrompt::run(request, answer))
        return;
    // The settings are kept in this window and also handed to the shell for its item; both are set
    // together so that they agree.
    oleSettings = answer.imageExport;
    app->setOleItemSettings(plotWindowId, oleSettings);
    setModifiedFlag(true);
}

// Layout items name their windows by id while the program runs: a place
// would name another window as soon as one opens or closes.
void LayoutWindow::addPlotToLayout(int place)
{
    // A negative place passes -1 on to addLayoutObject, while a place that finds no window returns
    // without adding anything. Without a shell, any place of 0 or more counts as not found.
    const AppShell *shell = appShell();
    const int id = place >= 0 && shell ? shell->plotWindowIdFromTop(place) : -1;
    if (place >= 0 && id < 0)
        return;
    plot()->addLayoutObject(id);
}

void LayoutWindow::arrangePlots()
{
    // The dialog edits this copy through the pointer, so cancelling leaves m_arrangement as it
    // was.
    PlotArrangment work = m_arrangement;
    ArrangeLayout dialog(&work, this);
    if (SmallDialogRunner::run(dialog) != QDialog::Accepted)
        return;
    m_arrangement = work;
    plot()->arrangeLayout(m_arrangement);
}

void LayoutWindow::editLayoutBackground()
{
    // The old attributes are kept beside the working copy because the undo command is given both
    // states.
    const ObjectAttributes old = layoutBackground;
    ObjectAttributes work = old;
    LayoutBackground dialog(plot()->colorPalette, &work, this);
    if (SmallDialogRunner::run(dialog) != QDialog::Accepted)
        return;
    // layoutBackground is not set here: the push method sees to it, through the command's first
    // redo or directly when recording is off.
    pushSetLayoutBackground(old, work);
}
