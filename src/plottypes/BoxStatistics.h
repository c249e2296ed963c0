#pragma once

#include <QVector>

#include <array>

class AbstractDataColumn;
class PlotDataSelection;
struct PlotRebuildWork;

// The statistics of Box and Percentile plots: five values per box, from
// the valid values of its column sorted ascending. Boxes are the column
// slots whose flag is clear, in entry and slot order, at most 99; flagged
// columns are not boxes, their rows are marked over the boxes instead.
class BoxStatistics
{
public:
    static constexpr int MaxBoxes = 99;
    // Whiskers reach this many hinge spreads beyond the hinges.
    static constexpr double WhiskerSpreads = 1.5;

    // The five values of a box, by index. A Percentile plot holds its 5th
    // and 95th percentiles where a Box plot holds its whisker ends.
    enum Index : int {
        LowerEnd = 0,     // smallest value >= Q1 - 1.5 (Q3 - Q1); the 5th percentile
        UpperEnd = 1,     // largest value <= Q3 + 1.5 (Q3 - Q1); the 95th percentile
        Median = 2,
        UpperHinge = 3,   // Q3
        LowerHinge = 4    // Q1
    };
    using Values = std::array<double, 5>;

    enum class Kind { Box, Percentile };

    // One box's column and its rows [firstRow, endRow); no column when its
    // data window or the column is gone.
    struct Source
    {
        const AbstractDataColumn *column = nullptr;
        int firstRow = 0;
        int endRow = 0;
    };

    // The boxes of a selection and the number of flagged columns (the box
    // legend count). An unflagged slot past the 99th box ends its entry.
    struct Boxes
    {
        QVector<Source> boxes;
        int flagged = 0;
    };
    static Boxes boxesOf(const PlotDataSelection &sel, const PlotRebuildWork &work);
    // The column of one slot of an entry over that entry's rows to plot;
    // no column when its window or the column is gone.
    static Source sourceOfSlot(const PlotDataSelection &sel, const PlotRebuildWork &work, int entry, int slot);
    // The flagged columns in entry and slot order, of entries whose window
    // exists.
    static QVector<Source> flaggedColumnsOf(const PlotDataSelection &sel, const PlotRebuildWork &work);

    // Appends a source's valid values. A valid cell holding NaN is left
    // out as an invalid one is: it has no place in the order.
    static void appendValidValues(const Source &source, QVector<double> &out);

    // The five values of sorted values; all 0 when there is none.
    static Values ofSorted(const double *s, int n, Kind kind);

    // Zeroes the work's statistics and fills one vector per box; sets the
    // variable counter to the box count and the box legend count.
    static void compute(const PlotDataSelection &sel, PlotRebuildWork &work, Kind kind);

    // A value beyond the whisker fences of the hinges.
    static bool isOutlier(double u, double lowerHinge, double upperHinge)
    {
        const double spread = upperHinge - lowerHinge;
        return u < lowerHinge - WhiskerSpreads * spread || u > upperHinge + WhiskerSpreads * spread;
    }
};
