#pragma once

#include <QFlags>

class Plot;
class PlotWindow;
class ZPApplication;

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
    // A new Function plot (plotId -1), or the front Function plot edited.
    bool newFunctionPlot(int plotId);

    // Whether plots of that type can be drawn by this program yet.
    static bool isPlotTypeBuilt(int plotType);
    // Copies the curve fits of the template's plotted Y columns to the
    // corresponding columns of the new plot; true when a source window of
    // either plot is missing.
    static bool copyTemplateFits(const Plot &templatePlot, const Plot &newPlot);

private:
    // The plot that was current keeps its data from now on: it gets
    // private copies of its sources (hidden, as the preference says).
    void supersedeCurrentPlot(int currentId);
    // The newest plot carries the current-plot mark alone.
    void makeCurrentPlot(PlotWindow *window);
    // A new plot window that could not be built is closed without saving,
    // with the data windows made for it; the front window is raised.
    void discardNewPlot(PlotWindow *window);
    // The first rebuild; 0 when it succeeded (also without a recalculation
    // installed).
    static int recalculate(Plot &plot, int mode, bool fits);

    ZPApplication &m_app;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(PlotCreation::NewPlotFlags)
