// The Gallery menu: a plot of the chosen type from the user's data, the
// Template, Function and Text plots.

#include "app/ZPApplication.h"

#include "commands/CommandTargets.h"
#include "commands/PlotCreation.h"
#include "datawindow/DataWindow.h"
#include "plot/Plot.h"
#include "plotwindow/PlotSourceCopies.h"
#include "plotwindow/PlotWindow.h"

namespace {

constexpr int TextPlotType = 16;
constexpr int FunctionPlotType = 21;
// ErrorStrings: "Please create or load a Plot before selecting Template Plot."
constexpr int NoTemplatePlotMessage = 143;

bool hasOwnDataWindows(const PlotWindow *w)
{
    for (const QPointer<DataWindow> &copy : w->plot()->privateDataWindows) {
        if (copy)
            return true;
    }
    return false;
}

} // namespace

void ZPApplication::Gallery_PlotSelected(int plotType, bool isTemplatePlot)
{
    int frontPlotId = -1;
    bool useNewData = true;
    bool fromFrontPlot = false;
    bool ownData = false;
    // The front plot counts only when a plot window is itself in front.
    if (CommandTargets::frontWindowOfKind(*this, WindowKind::Plot)) {
        if (const PlotWindow *front = CommandTargets::frontPlotWindow(*this)) {
            frontPlotId = front->plotWindowId;
            if (!isTemplatePlot) {
                ownData = hasOwnDataWindows(front);
                fromFrontPlot = true;
                useNewData = !ownData;
            }
        }
    }
    PlotCreation(*this).newPlotFromData(plotType, frontPlotId, useNewData, fromFrontPlot, isTemplatePlot,
                                        ownData);
}

void ZPApplication::Gallery_Line() { Gallery_PlotSelected(1); }
void ZPApplication::Gallery_Scatter() { Gallery_PlotSelected(2); }
void ZPApplication::Gallery_DoubleY() { Gallery_PlotSelected(7); }
void ZPApplication::Gallery_DoubleX() { Gallery_PlotSelected(18); }
void ZPApplication::Gallery_DoubleXY() { Gallery_PlotSelected(19); }
void ZPApplication::Gallery_HiLo() { Gallery_PlotSelected(17); }
void ZPApplication::Gallery_Step() { Gallery_PlotSelected(20); }
void ZPApplication::Gallery_Fill() { Gallery_PlotSelected(28); }
void ZPApplication::Gallery_Bubble() { Gallery_PlotSelected(29); }
void ZPApplication::Gallery_Prob() { Gallery_PlotSelected(5); }
void ZPApplication::Gallery_XYProb() { Gallery_PlotSelected(13); }
void ZPApplication::Gallery_Histogram() { Gallery_PlotSelected(3); }
void ZPApplication::Gallery_Box() { Gallery_PlotSelected(4); }
void ZPApplication::Gallery_HorizBar() { Gallery_PlotSelected(14); }
void ZPApplication::Gallery_StackBar() { Gallery_PlotSelected(15); }
void ZPApplication::Gallery_DoubleYBar() { Gallery_PlotSelected(23); }
void ZPApplication::Gallery_FloatingBar() { Gallery_PlotSelected(27); }
void ZPApplication::Gallery_Column() { Gallery_PlotSelected(10); }
void ZPApplication::Gallery_StackColumn() { Gallery_PlotSelected(9); }
void ZPApplication::Gallery_DoubleYColumn() { Gallery_PlotSelected(22); }
void ZPApplication::Gallery_FloatingColumn() { Gallery_PlotSelected(26); }
void ZPApplication::Gallery_Polar() { Gallery_PlotSelected(8); }
void ZPApplication::Gallery_Pie() { Gallery_PlotSelected(6); }
void ZPApplication::Gallery_Percentile() { Gallery_PlotSelected(12); }
void ZPApplication::Gallery_Dot() { Gallery_PlotSelected(24); }
void ZPApplication::Gallery_Summary() { Gallery_PlotSelected(25); }

void ZPApplication::Gallery_Template()
{
    const PlotWindow *front = CommandTargets::frontPlotWindow(*this);
    const int type = front ? front->plotType() : 0;
    if (type == 0 || type == TextPlotType || type == FunctionPlotType) {
        showErrorMessage(NoTemplatePlotMessage);
        return;
    }
    Gallery_PlotSelected(type, true);
}

void ZPApplication::Gallery_Function()
{
    int plotId = -1;
    if (CommandTargets::frontWindowOfKind(*this, WindowKind::Plot)) {
        const PlotWindow *front = CommandTargets::frontPlotWindow(*this);
        if (front && front->plotType() == FunctionPlotType)
            plotId = front->plotWindowId;
    }
    PlotCreation(*this).newFunctionPlot(plotId);
}

void ZPApplication::Gallery_Text()
{
    qint32 plotId = -1;
    buildGalleryTextPLot(plotId, true);
}

void ZPApplication::buildGalleryTextPLot(qint32 &plotRef, bool isVisible)
{
    plotRef = -1;
    if (PlotWindow *window = createPlotWindow(plotSettings, generalFits, TextPlotType, isVisible, true)) {
        // The plot drawn so far keeps its data whatever happens to its
        // sources after the new plot takes over as the current one.
        if (PlotWindow *current = plotWindowById(currentPlotWindowId()))
            copyPlotSourceWindows(current, autoHideOldPlots);
        window->updateGalleryShortcut();
        window->adjustMenuState();
        plotRef = window->plotWindowId;
    }
    moveGalleryShortcut(TextPlotType);
}
