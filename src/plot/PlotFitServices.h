#pragma once

#include <functional>

class GeneralFitTable;
class Plot;

// What the plot's curve-fit commands need from the libraries above it: the
// fit dialogs, the fit runs over the plot's variables and the export of
// their results. The program installs its own at start-up, as it installs
// the recalculation; without one the commands do nothing.
class PlotFitServices
{
public:
    virtual ~PlotFitServices();

    // "Curve Fit Selections" for a kind; true when accepted, changed set
    // when fit records were made or given new settings.
    virtual bool runCurveFitDialog(Plot &plot, int kind, bool *changed) = 0;
    // "Curve Fit Options" on the plot's settings; true when accepted.
    virtual bool runFitOptionsDialog(Plot &plot) = 0;
    // The fit library dialog on the plot's library; true when accepted,
    // refit set when fits must be computed again.
    virtual bool runFitLibraryDialog(Plot &plot, bool *refit) = 0;
    // One kind over the plot's variables; true on failure.
    virtual bool fitKind(Plot &plot, int kind) = 0;
    // The kinds of the records without results (every record's, cleared
    // first, with clearFirst); true when a run did something.
    virtual bool recomputeFits(Plot &plot, bool clearFirst) = 0;
    // One row per exported fit in a new data window.
    virtual void exportAllFits(Plot &plot) = 0;

    // Null leaves the fit commands without effect.
    static void install(PlotFitServices *services);
    static PlotFitServices *installed();

    // The application's own copy of the fit library takes a plot's; null
    // leaves it alone.
    using LibraryAdopter = std::function<void(const GeneralFitTable &library)>;
    static void setLibraryAdopter(LibraryAdopter adopter);
    static void adoptLibrary(const GeneralFitTable &library);
};
