#pragma once

#include <QVector>

class PlotDataSelection;
class PlotSettings;

// The counting of a Histogram: the values of every column of every
// selection entry (one variable each, at most 99) in equal bins over
// [minimum, maximum) of the X axis. In automatic mode the bins double,
// twice at most, while one bin holds more than a third of the values.
class HistogramBinning
{
public:
    static constexpr int MaxVariables = 99;
    static constexpr int MaxBins = 200;
    // Refinements of the automatic mode.
    static constexpr int MaxDoublings = 2;
    // How far, in bin widths, a value is lifted before it is binned, so
    // that a value on an edge lands in the upper bin despite its rounding.
    static constexpr double FloatEpsilon = 1e-5;
    static constexpr double OtherEpsilon = 1e-12;

    struct Result
    {
        int binsInUse = 1;
        int largestCount = 0;   // of all variables stacked, over the drawn bins
        int variableCount = 0;
    };

    // Counts into counts[variable][bin] (at least 99 vectors of 201). The
    // row counts are those of the recalculation, by entry and data-window
    // column. initialBins is the X axis's interval count; the plot's own
    // number of bins replaces it when that is fixed, and the bins in use
    // (what the scaling derived) when the bins come from a bin size.
    static Result bin(const PlotSettings &s, const PlotDataSelection &sel, const QVector<QVector<int>> &rowCounts,
                      double xMin, double xMax, int initialBins, QVector<QVector<int>> &counts);

    // The bin of a value inside [xMin, xMax) for n bins of that width.
    static int binOf(double value, double xMin, double width, int n, double epsilon);
};
