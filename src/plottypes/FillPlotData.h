#pragma once

#include <QVector>

class PlotDataSelection;
struct PlotFillData;
struct PlotRebuildWork;

// The data step of the Fill plot: the curves of the first selection entry
// over its X column, and the axis extents of their stack.
class FillPlotData
{
public:
    static constexpr int MaxCurves = 99;
    static constexpr int NoDataMessage = 128;

    // Reads the rows of the first entry whose X cell is valid (a text X
    // counts by row number; a NaN X is left out like an invalid cell), in
    // ascending x: one stable order for all curves, so that equal x values
    // keep their rows together. A Y cell that is not valid gives 0 marked
    // missing. True, after message 128, when no window, no Y column or not
    // one valid Y cell was found; false with nothing gathered when the
    // selection is empty.
    static bool gatherFillData(const PlotDataSelection &sel, const QVector<QVector<int>> &rowCounts,
                               PlotFillData &fill);

    // Gathers, then sets the work X extents to the smallest and largest x
    // and the Y extents from the stack's positive and negative sums. True
    // when no plot can be drawn.
    static bool fillPlotExtents(const PlotDataSelection &sel, PlotRebuildWork &work);
};
