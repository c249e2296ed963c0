#pragma once

#include "axes/PlotRebuildHost.h"
#include "plot/PlotFrameGeometry.h"

// A rebuild host whose window and application effects do nothing, for the
// tests of the recalculation steps: they derive from it, hand out the plot's
// records and override only the effects they look at.
class QuietRebuildHost : public PlotRebuildHost
{
public:
    void clearLabelLayoutMemory() override {}
    void markWindowModified(bool) override {}
    void setUpdatesEnabled(bool) override {}
    void clearLinkedColumnFits(bool) override {}
    void recalculateCurveFits(bool) override {}
    void setFitTablesVisible(bool, int) override {}
    int makeFitResultsTable(ColumnCurveFit &, int) override { return -1; }
    int windowId() const override { return 1; }
    void clearUndoStack() override {}
    void resetWindowSize() override {}
    void clearColumnLinkLists(bool) override {}
    void updateLayoutForPlot(int) override {}
    PlotFrameGeometry defaultLayoutForType(int) const override { return PlotFrameGeometry(); }
};
