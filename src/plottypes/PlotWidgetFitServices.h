#pragma once

#include "plot/PlotFitServices.h"

// The program's fit dialogs and fit runs behind the plot's fit commands.
// The dialogs run through the small-dialog runner, so tests can drive them.
class PlotWidgetFitServices : public PlotFitServices
{
public:
    bool runCurveFitDialog(Plot &plot, int kind, bool *changed) override;
    bool runFitOptionsDialog(Plot &plot) override;
    bool runFitLibraryDialog(Plot &plot, bool *refit) override;
    bool fitKind(Plot &plot, int kind) override;
    bool recomputeFits(Plot &plot, bool clearFirst) override;
    void exportAllFits(Plot &plot) override;

    // Installs the one instance.
    static void install();
};
