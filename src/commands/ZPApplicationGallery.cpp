// The Gallery menu: a plot of the chosen type from the user's data, the
// Template, Function and Text plots.

#include "app/ZPApplication.h"

#include "commands/CommandTargets.h"
#include "commands/PlotCreation.h"
#include "datawindow/DataWindow.h"
#include "plot/Plot.h"
#include "plot/PlotTypes.h"
#include "plotwindow/PlotSourceCopies.h"
#include "plotwindow/PlotWindow.h"

namespace {

// ErrorStrings: "Please create or load a Plot before selecting Template Plot."
constexpr int NoTemplatePlotMessage = 143;
// The first rebuild of a new plot.
constexpr int NewPlotMode = 1;

} // namespace

// Turns a Gallery choice into the plot id and flags that newPlotFromData works from. A template
// takes the front plot's id and adds Template. A plain choice with a plot window in front takes
// that plot's id and adds FromFrontPlot. A plain choice with another kind of window in front
// passes -1 and MayReuse alone.
void ZPApplication::Gallery_PlotSelected(int plotType, bool isTemplatePlot)
{
    // Stays -1 when no plot window is found, so -1 stands for "no front plot" in the call below.
    int frontPlotId = -1;
    PlotCreation::NewPlotFlags flags = PlotCreation::MayReuse;
    if (isTemplatePlot)
        flags |= PlotCreation::Template;
    if (isTemplatePlot) {
        // The template is the front plot window, whatever lies above it.
        if (const PlotWindow *front = CommandTargets::frontPlotWindow(*this))
            frontPlotId = front->plotWindowId;
    } else if (CommandTargets::frontWindowOfKind(*this, WindowKind::Plot)) {
        // The front plot counts only when a plot window is itself in front.
        if (const PlotWindow *front = CommandTargets::frontPlotWindow(*this)) {
            // The id and FromFrontPlot are set together, so in this branch the flag does not go
            // out with an id of -1.
            frontPlotId = front->plotWindowId;
            flags |= PlotCreation::FromFrontPlot;
            // MayReuse is taken out as UseOwnData goes in, so the two are not passed together from
            // here. FromFrontPlot stays set beside UseOwnData.
            if (front->plot()->hasOwnDataWindows())
                flags = (flags & ~PlotCreation::MayReuse) | PlotCreation::UseOwnData;
        }
    }
    PlotCreation(*this).newPlotFromData(plotType, frontPlotId, flags);
}

// The entries from here to Gallery_Summary supply just a plot type; finding the front plot and
// choosing the flags is left to Gallery_PlotSelected.
void ZPApplication::Gallery_Line() { Gallery_PlotSelected(PlotType::Line); }
void ZPApplication::Gallery_Scatter() { Gallery_PlotSelected(PlotType::Scatter); }
void ZPApplication::Gallery_DoubleY() { Gallery_PlotSelected(PlotType::DoubleY); }
void ZPApplication::Gallery_DoubleX() { Gallery_PlotSelected(PlotType::DoubleX); }
void ZPApplication::Gallery_DoubleXY() { Gallery_PlotSelected(PlotType::DoubleXY); }
void ZPApplication::Gallery_HiLo() { Gallery_PlotSelected(PlotType::HighLow); }
void ZPApplication::Gallery_Step() { Gallery_PlotSelected(PlotType::Step); }
void ZPApplication::Gallery_Fill() { Gallery_PlotSelected(PlotType::Fill); }
void ZPApplication::Gallery_Bubble() { Gallery_PlotSelected(PlotType::Bubble); }
void ZPApplication::Gallery_Prob() { Gallery_PlotSelected(PlotType::Probability); }
void ZPApplication::Gallery_XYProb() { Gallery_PlotSelected(PlotType::XYProbability); }
void ZPApplication::Gallery_Histogram() { Gallery_PlotSelected(PlotType::Histogram); }
void ZPApplication::Gallery_Box() { Gallery_PlotSelected(PlotType::Box); }
void ZPApplication::Gallery_HorizBar() { Gallery_PlotSelected(PlotType::HorizontalBar); }
void ZPApplication::Gallery_StackBar() { Gallery_PlotSelected(PlotType::StackBar); }
void ZPApplication::Gallery_DoubleYBar() { Gallery_PlotSelected(PlotType::DoubleYBar); }
void ZPApplication::Gallery_FloatingBar() { Gallery_PlotSelected(PlotType::FloatingBar); }
void ZPApplication::Gallery_Column() { Gallery_PlotSelected(PlotType::Column); }
void ZPApplication::Gallery_StackColumn() { Gallery_PlotSelected(PlotType::StackColumn); }
void ZPApplication::Gallery_DoubleYColumn() { Gallery_PlotSelected(PlotType::DoubleYColumn); }
void ZPApplication::Gallery_FloatingColumn() { Gallery_PlotSelected(PlotType::FloatingColumn); }
void ZPApplication::Gallery_Polar() { Gallery_PlotSelected(PlotType::Polar); }
void ZPApplication::Gallery_Pie() { Gallery_PlotSelected(PlotType::Pie); }
void ZPApplication::Gallery_Percentile() { Gallery_PlotSelected(PlotType::Percentile); }
void ZPApplication::Gallery_Dot() { Gallery_PlotSelected(PlotType::Dot); }
void ZPApplication::Gallery_Summary() { Gallery_PlotSelected(PlotType::SummaryColumn); }

void ZPApplication::Gallery_Template()
{
    const PlotWindow *front = CommandTargets::frontPlotWindow(*this);
    // A missing plot window is treated as type None, so the one test below covers both no plot and
    // a plot without a usable type.
    const int type = front ? front->plotType() : PlotType::None;
    if (type == PlotType::None || type == PlotType::Text || type == PlotType::Function) {
        showErrorMessage(NoTemplatePlotMessage);
        return;
    }
    // The new plot takes the front plot's own type. Gallery_PlotSelected looks up the same front
    // plot again to get its id.
    Gallery_PlotSelected(type, true);
}

// Passes on the id of a Function plot only when a plot window is in front and has that type. With
// a Line plot in front, or a data window, the id stays -1.
void ZPApplication::Gallery_Function()
{
    int plotId = -1;
    if (CommandTargets::frontWindowOfKind(*this, WindowKind::Plot)) {
        const PlotWindow *front = CommandTargets::frontPlotWindow(*this);
        if (front && front->plotType() == PlotType::Function)
            plotId = front->plotWindowId;
    }
    PlotCreation(*this).newFunctionPlot(plotId);
}

void ZPApplication::Gallery_Text()
{
    // Receives the new plot's id, which this command does not use.
    qint32 plotId = -1;
    buildGalleryTextPLot(plotId, true);
}

// Creates a text plot, shown or hidden, and hands its id back through plotRef. The old current
// plot has its sources copied before makeCurrentPlot runs, because afterwards
// currentPlotWindowId() would no longer name it.
void ZPApplication::buildGalleryTextPLot(qint32 &plotRef, bool isVisible)
{
    // Set before anything can fail, so the caller reads -1 when no window was created.
    plotRef = -1;
    const NewWindowFlags flags =
        NewWindowFlag::ReportLimit | (isVisible ? NewWindowFlag::Shown : NewWindowFlag::Hidden);
    if (PlotWindow *window = createPlotWindow(plotSettings, generalFits, PlotType::Text, flags)) {
        // The plot drawn so far keeps its data whatever happens to its
        // sources after the new plot takes over as the current one.
        if (PlotWindow *current = plotWindowById(currentPlotWindowId()))
            copyPlotSourceWindows(current, autoHideOldPlots);
        // Its title is made by the first rebuild, as for any new plot.
        window->plot()->setOwnDataReleased(true);
        // The first rebuild is requested before the window becomes the current plot and before its
        // shortcut and menu state are updated.
        emit window->plot()->rebuildThePlot(NewPlotMode);
        PlotCreation(*this).makeCurrentPlot(window);
        window->updateGalleryShortcut();
        window->adjustMenuState();
        plotRef = window->plotWindowId;
    }
    // Stands outside the if, so the shortcut moves to the Text entry even when no window was
    // created.
    moveGalleryShortcut(PlotType::Text);
}

// Makes an existing plot window the current one; an id that no window has changes nothing.
void ZPApplication::makeCurrentPlotWindow(int plotWindowId)
{
    PlotWindow *window = plotWindowById(plotWindowId);
    if (!window)
        return;
    const int current = currentPlotWindowId();
    // Copies sources only when the current plot really changes. With plot 4 current, a request for
    // 7 first copies the sources of 4, while a request for 4 skips the copy and goes straight to
    // makeCurrentPlot.
    if (current != -1 && current != plotWindowId)
        copyPlotSourceWindows(plotWindowById(current), autoHideOldPlots);
    PlotCreation(*this).makeCurrentPlot(window);
}
