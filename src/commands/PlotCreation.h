#pragma once

#include <QFlags>

class Plot;
class PlotWindow;
class ZPApplication;
struct FunctionPlotSettings;

// The Gallery's plot-creation commands over the application's windows. Each
// command answers true when no plot was made or changed.
class PlotCreation
{
public:
    // How newPlotFromData may treat the front plot.
    enum NewPlotFlag {
        MayReuse = 0x1,        // the front plot may be replaced
        FromFrontPlot = 0x2,   // the selection starts from the front plot's
        Template = 0x4,        // a copy of the front plot as a template
        UseOwnData = 0x8       // from the front plot's private data windows
    };
    Q_DECLARE_FLAGS(NewPlotFlags, NewPlotFlag)

    explicit PlotCreation(ZPApplication &app) : m_app(app) {}

    // A plot of the type from the data the user chooses: a new plot window,
    // the front plot's data replaced, or a copy of the template plot.
    // frontPlotId is -1 without a front plot window. A type whose drawing is
    // not built yet says so and makes nothing.
    bool newPlotFromData(int plotType, int frontPlotId, NewPlotFlags flags);
    // A new Function plot (plotId -1), or the front Function plot edited,
    // from the Function Plot dialog. A formula that fails leaves every
    // window as it was.
    bool newFunctionPlot(int plotId);
    // The hidden data window of a function plot: X over the range in
    // column 0, Y from the formula in column 1, without undo history.
    // windowId is the window's, -1 when none was made; true on failure
    // (its message has been shown), the window then still open.
    bool generateFunctionData(const FunctionPlotSettings &function, int &windowId);
    // The newest plot carries the current-plot mark alone.
    void makeCurrentPlot(PlotWindow *window);

    // Whether plots of that type can be drawn by this program yet.
    static bool isPlotTypeBuilt(int plotType);

private:
    // The plot that was current keeps its data from now on: it gets
    // private copies of its sources (hidden, as the preference says).
    void supersedeCurrentPlot(int currentId);
    // A new plot window that could not be built is closed without saving,
    // with the data windows made for it; the front window is raised.
    void discardNewPlot(PlotWindow *window);
    // What finishPlot finishes: a new window, or a plot given new data
    // (ReplacedWithTool: the select tool is chosen again).
    enum Outcome { NewPlot, Replaced, ReplacedWithTool };
    // The first rebuild and what follows it: the plot that stands is shown
    // as the current plot; a new one that failed is discarded. The
    // command's answer: true when no plot was made or changed.
    bool finishPlot(PlotWindow *window, int mode, bool fits, Outcome outcome);
    // The first rebuild; 0 when it succeeded (also without a recalculation
    // installed).
    static int recalculate(Plot &plot, int mode, bool fits);

    ZPApplication &m_app;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(PlotCreation::NewPlotFlags)
