#pragma once

#include <QVector>

#include <functional>

class PlotDataSelection;
class PlotSettings;

// What the variable selection step is asked: the plot type, the data
// windows to offer (front first), the settings of the plot to be and the
// flags of the command that asks.
struct PlotSelectionRequest
{
    int plotType = 0;
    QVector<int> windowIds;
    const PlotSettings *settings = nullptr;
    bool mayReuse = true;
    bool fromFrontPlot = false;
    bool templateInUse = false;
};

// The variable selection step of the plot-creation commands: fills the
// data selection and the replace choice (0 a new plot, 1 the front plot's
// data replaced) and answers whether the user went on.
//
// Until the variable selection dialog exists the standard step proposes
// the columns the user selected in the first offered data window (all of
// its columns without a multi-cell selection), in column order: X first
// where the type takes one, then the Y columns, then the second list. A
// front plot's selection is kept as it stands. Tests put a step of their
// own in place.
class PlotSelectionPrompt
{
public:
    using Prompt = std::function<bool(const PlotSelectionRequest &request, PlotDataSelection &selection,
                                      int &replaceChoice)>;

    static bool run(const PlotSelectionRequest &request, PlotDataSelection &selection, int &replaceChoice);
    // An empty prompt brings the standard step back.
    static void setPrompt(Prompt prompt);

    // The standard step's proposal from a window's selected columns (in
    // column order, at most 100); false, after the message of what is
    // missing, when they cannot form the type's groups.
    static bool proposeFromColumns(int plotType, int windowId, const QVector<int> &columns,
                                   PlotDataSelection &selection);
};
