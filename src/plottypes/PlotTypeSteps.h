#pragma once

#include "axes/AxisRebuildSteps.h"
#include "plottypes/PlotTypeExtents.h"

// The whole recalculation of the program: the axes and frame steps with
// the plot-type builders on top.
class PlotTypeSteps : public AxisRebuildSteps
{
public:
    using AxisRebuildSteps::AxisRebuildSteps;

    void runBuilder(PlotRebuildHost &host, PlotRebuildWork &work, PlotBuilder builder, bool overlay,
                    int mode) override;
    void computeBubbleLegendValues(PlotRebuildHost &host, PlotRebuildWork &work) override;

protected:
    PlotExtentsRoutines &extentsRoutines() override { return m_extents; }

private:
    PlotTypeExtents m_extents;
};
