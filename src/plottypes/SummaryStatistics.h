#pragma once

class PlotDataSelection;
class PlotSettings;
struct PlotRebuildWork;

// The statistics of a Summary Column plot, computed while its axes are
// scaled: per variable (every column slot of every entry, at most 99) the
// summary value the plot's statistic word chooses and the two error values
// of its Y bar, in the work's variable statistics [0], [1] and [2]; the
// variable count in the work's counter and the extent of the summary
// values in the work's Y extents.
class SummaryStatistics
{
public:
    static constexpr int MaxVariables = 99;
    enum Index : int { Summary = 0, FirstHalfError = 1, SecondHalfError = 2 };
    // The statistic word of the number of values.
    static constexpr int PointsWord = 7;

    // The statistic code (columnStatistic) of a statistic word; the mean
    // for any word outside the table.
    static int statisticCode(int word);

    // True on failure: a date column not shown as time (its message shown,
    // nothing further computed), or a statistic that cannot be computed
    // (one message for the whole call; the rest of that entry is skipped).
    static bool compute(const PlotSettings &s, const PlotDataSelection &sel, PlotRebuildWork &work);
};
