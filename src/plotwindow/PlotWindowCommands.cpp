// The plot and layout windows' menu commands. Most plot operations behind them
// are not there yet: each command says so through the prompt service.

#include "plot/Plot.h"
#include "plotwindow/LayoutWindow.h"
#include "plotwindow/PlotWindow.h"

void PlotWindow::doAxisOptions() { showNotImplementedMessage(); }
void PlotWindow::doPlotOptions() { showNotImplementedMessage(); }
void PlotWindow::doVariableSettings() { showNotImplementedMessage(); }
void PlotWindow::doTextOptions() { showNotImplementedMessage(); }
void PlotWindow::doEditValueLabelFormat() { showNotImplementedMessage(); }
void PlotWindow::doEditEqnLabelFormat() { showNotImplementedMessage(); }
void PlotWindow::doSavePlotLayout() { showNotImplementedMessage(); }
void PlotWindow::doPlotSizeDialog() { showNotImplementedMessage(); }
void PlotWindow::doPlotViewDialog() { showNotImplementedMessage(); }
void PlotWindow::doRulerGridDialog() { showNotImplementedMessage(); }
void PlotWindow::doTogglePlotTools() { togglePlotTools(); }
void PlotWindow::doAlignObjects(int) { showNotImplementedMessage(); }
void PlotWindow::doShiftLevelUp() { showNotImplementedMessage(); }
void PlotWindow::doShiftToFront() { showNotImplementedMessage(); }
void PlotWindow::doShiftLevelDown() { showNotImplementedMessage(); }
void PlotWindow::doShiftToBack() { showNotImplementedMessage(); }
void PlotWindow::doGroupSelection() { showNotImplementedMessage(); }
void PlotWindow::doUnGroupSelection() { showNotImplementedMessage(); }
void PlotWindow::doEditSelectedObject() { showNotImplementedMessage(); }
void PlotWindow::doEditColorPalette() { showNotImplementedMessage(); }
void PlotWindow::doEditArrowHeads() { showNotImplementedMessage(); }
void PlotWindow::doCurveFit(int) { showNotImplementedMessage(); }
void PlotWindow::doFitOptions() { showNotImplementedMessage(); }
void PlotWindow::doGeneralFitMenu() { showNotImplementedMessage(); }
void PlotWindow::doExportAllFits() { showNotImplementedMessage(); }
void PlotWindow::doSetDisplayLegend(bool) { showNotImplementedMessage(); }
void PlotWindow::doSetDisplayTitle(bool) { showNotImplementedMessage(); }
void PlotWindow::doSetDisplayEqn(bool) { showNotImplementedMessage(); }
void PlotWindow::doSetErrorBars() { showNotImplementedMessage(); }
void PlotWindow::doSetAddValues(bool) { showNotImplementedMessage(); }
void PlotWindow::doSetOverlayMarkers(bool) { showNotImplementedMessage(); }
void PlotWindow::doExtractData() { m_plot->extractOwnData(); }
void PlotWindow::doDuplicateSelection() { showNotImplementedMessage(); }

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

void LayoutWindow::addPlotToLayout(int) { showNotImplementedMessage(); }
void LayoutWindow::arrangePlots() { showNotImplementedMessage(); }
void LayoutWindow::editLayoutBackground() { showNotImplementedMessage(); }
