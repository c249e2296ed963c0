#pragma once

#include "axes/PlotRebuildHost.h"
#include "axes/PlotRebuildWork.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotRebuildState.h"
#include "plot/PlotSettings.h"

// What a plot-type builder works on during one recalculation: the plot's
// settings and data selection, what it records into, and the scratch data
// of the recalculation (row counts, data extents, variable counter).
struct PlotBuildContext
{
    explicit PlotBuildContext(PlotRebuildHost &host, PlotRebuildWork &work_)
        : settings(host.settings()), selection(host.selection()), state(host.state()), work(work_)
    {
    }
    PlotBuildContext(PlotSettings &s, PlotDataSelection &sel, PlotRebuildState &st, PlotRebuildWork &w)
        : settings(s), selection(sel), state(st), work(w)
    {
    }

    PlotDisplayList &list() const { return state.displayList; }

    PlotSettings &settings;
    PlotDataSelection &selection;
    PlotRebuildState &state;
    PlotRebuildWork &work;
};
