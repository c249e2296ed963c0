#pragma once

// The bins of a histogram made by a bin size: whole bins laid from the bin
// origin that cover the data with a hundredth of a bin to spare at each
// end, at most 200 of them (more are merged into 200 wider ones).
struct HistogramBinRange
{
    static constexpr int MaxBins = 200;

    double start = 0;
    double end = 1.0;
    double width = 1.0;
    int count = 1;

    // centred: the bins are centred on the origin; before and after: empty
    // bins added below and above. A width of 0 or one that is not finite
    // counts as 1; a negative one by its size. Data without values (minimum
    // above maximum) count as one value at the first bin edge.
    static HistogramBinRange cover(double origin, double width, double dataMin, double dataMax, bool centred,
                                   int before, int after);
};
