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
    // The plot script form's step: the buttons read OK and Repeat, OK the
    // default; the replace choice then tells Repeat (1) from OK (0).
    bool scriptMode = false;
};

// The variable selection step of the plot-creation commands: fills the
// data selection and the replace choice (0 a new plot, 1 the front plot's
// data replaced) and answers whether the user went on.
//
// The standard step runs the variable selection dialog over the request:
// Plot is enabled when the command may make a new plot (mayReuse), Replot
// when it may replace the front plot's data (fromFrontPlot). Tests put a
// step of their own in place.
class PlotSelectionPrompt
{
public:
    using Prompt = std::function<bool(const PlotSelectionRequest &request, PlotDataSelection &selection,
                                      int &replaceChoice)>;

    static bool run(const PlotSelectionRequest &request, PlotDataSelection &selection, int &replaceChoice);
    // An empty prompt brings the standard step back.
    static void setPrompt(Prompt prompt);
};
