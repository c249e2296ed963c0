#pragma once

#include "axes/PlotRebuildHost.h"
#include "axes/PlotRebuildWork.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotRebuildState.h"
#include "plot/PlotSettings.h"

// What a plot-type builder works on during one recalculation: the plot's
// settings and data selection, what it records into, and the scratch data
// of the recalculation (row counts, data extents, variable counter). The
// host, where there is one, gives the labels a builder makes; a context
// without one makes none.
struct PlotBuildContext
{
    explicit PlotBuildContext(PlotRebuildHost &host_, PlotRebuildWork &work_)
        : settings(host_.settings()), selection(host_.selection()), state(host_.state()), work(work_), host(&host_)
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
    PlotRebuildHost *host = nullptr;
};
