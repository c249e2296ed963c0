// The plot and layout windows' menu commands: each forwards to its plot
// operation; those whose plot operation is not there yet say so through
// the prompt service.

#include "core/AppShell.h"
#include "datawindow/SmallDialogRunner.h"
#include "plot/Plot.h"
#include "plotwindow/ArrangeLayout.h"
#include "plotwindow/LayoutBackground.h"
#include "plotwindow/LayoutWindow.h"
#include "plotwindow/PlotWindow.h"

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
void PlotWindow::doSavePlotLayout() { showNotImplementedMessage(); }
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
    const int percent = std::clamp(answer.percent, int(MinScalePercent), int(MaxScalePercent));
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
void PlotWindow::doEditColorPalette() { showNotImplementedMessage(); }
void PlotWindow::doEditArrowHeads() { showNotImplementedMessage(); }
void PlotWindow::doCurveFit(int) { showNotImplementedMessage(); }
void PlotWindow::doFitOptions() { showNotImplementedMessage(); }
void PlotWindow::doGeneralFitMenu() { showNotImplementedMessage(); }
void PlotWindow::doExportAllFits() { showNotImplementedMessage(); }
void PlotWindow::doSetDisplayLegend(bool on) { pushSetDisplayLegend(on); }
void PlotWindow::doSetDisplayTitle(bool on) { pushSetDisplayTitle(on); }
void PlotWindow::doSetDisplayEqn(bool on) { pushSetDisplayFitEqn(on); }
void PlotWindow::doSetErrorBars() { m_plot->errorBarsCommand(); }
void PlotWindow::doSetAddValues(bool on) { m_plot->setAddValues(on); }
void PlotWindow::doSetOverlayMarkers(bool on) { m_plot->setOverlayMarkers(on); }
void PlotWindow::doExtractData() { m_plot->extractOwnData(); }
void PlotWindow::doDuplicateSelection() { m_plot->duplicateSelectionCommand(); }

void PlotWindow::doClear(bool)
{
    // One step under the Clear text around the deletion's own macro.
    if (!m_plot->hasSelectedItems(1))
        return;
    beginUndoMacro(ClearText);
    m_plot->deleteSelection();
    endUndoMacro();
}

void PlotWindow::doSelectAll() { m_plot->selectAll(); }

void PlotWindow::doCopyOleObject()
{
    if (isOleItem())
        showNotImplementedMessage();
}

void PlotWindow::doOleObjectSettings()
{
    if (isOleItem())
        showNotImplementedMessage();
}

// Layout items name their windows by id while the program runs: a place
// would name another window as soon as one opens or closes.
void LayoutWindow::addPlotToLayout(int place)
{
    const AppShell *shell = appShell();
    const int id = place >= 0 && shell ? shell->plotWindowIdFromTop(place) : -1;
    if (place >= 0 && id < 0)
        return;
    plot()->addLayoutObject(id);
}

void LayoutWindow::arrangePlots()
{
    PlotArrangment work = m_arrangement;
    ArrangeLayout dialog(&work, this);
    if (SmallDialogRunner::run(dialog) != QDialog::Accepted)
        return;
    m_arrangement = work;
    plot()->arrangeLayout(m_arrangement);
}

void LayoutWindow::editLayoutBackground()
{
    const ObjectAttributes old = layoutBackground;
    ObjectAttributes work = old;
    LayoutBackground dialog(plot()->colorPalette, &work, this);
    if (SmallDialogRunner::run(dialog) != QDialog::Accepted)
        return;
    pushSetLayoutBackground(old, work);
}
