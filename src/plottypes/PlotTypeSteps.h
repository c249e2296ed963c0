#pragma once

#include "axes/AxisRebuildSteps.h"
#include "plottypes/PlotTypeExtents.h"

// The whole recalculation of the program: the axes and frame steps with
// the plot-type builders on top.
class PlotTypeSteps : public AxisRebuildSteps
{
public:
    using AxisRebuildSteps::AxisRebuildSteps;

    bool gatherPieData(PlotRebuildHost &host, PlotRebuildWork &work, int mode) override;

    void runBuilder(PlotRebuildHost &host, PlotRebuildWork &work, PlotBuilder builder, bool overlay,
                    int mode) override;
    bool gatherFillData(PlotRebuildHost &host, PlotRebuildWork &work) override;
    void computeBubbleLegendValues(PlotRebuildHost &host, PlotRebuildWork &work) override;

protected:
    PlotExtentsRoutines &extentsRoutines() override { return m_extents; }

private:
    PlotTypeExtents m_extents;
};
