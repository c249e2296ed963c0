#include "axes/HistogramBinRange.h"

#include <algorithm>
#include <cmath>

namespace {

// Whole bins as a double: the counts can be far beyond any int when the
// origin lies far from the data.
double atLeastZero(double k)
{
    return std::isfinite(k) ? std::max(0.0, k) : 0.0;
}

} // namespace

HistogramBinRange HistogramBinRange::cover(double origin, double width, double dataMin, double dataMax,
                                           bool centred, int before, int after)
{
    HistogramBinRange r;
    double w = std::fabs(width);
    if (!(w > 0) || !std::isfinite(w))
        w = 1.0;
    if (!std::isfinite(origin))
        origin = 0;
    double start = centred ? origin - w / 2 : origin;
    if (!(dataMin <= dataMax) || !std::isfinite(dataMin) || !std::isfinite(dataMax)) {
        dataMin = start;
        dataMax = start;
    }
    // The first bin edge at or below the data minimum less a hundredth of a
    // bin, counted from the origin in whole bins either way.
    if (start >= dataMin) {
        const double k = atLeastZero(std::ceil((start - (dataMin - 0.01 * w)) / w));
        start -= k * w;
        // Rounding can leave the edge a hair above the bound.
        if (start > dataMin - 0.01 * w)
            start -= w;
    } else {
        const double k = atLeastZero(std::floor(((dataMin - 1.01 * w) - start) / w) + 1);
        start += k * w;
        if (start <= dataMin - 1.01 * w)
            start += w;
    }
    // The first edge above the data maximum plus a hundredth of a bin.
    const double reach = dataMax + 0.01 * w;
    double end = start;
    if (end <= reach) {
        end = start + (std::floor((reach - start) / w) + 1) * w;
        if (end <= reach)
            end += w;
    }
    if (centred) {
        start -= w;
        end += w;
    }
    if (before > 0 || after > 0) {
        start -= std::max(0, before) * w;
        end += std::max(0, after) * w;
        if (start >= end)
            end = start + w;
    }
    double bins = std::floor((end - start) / w + 1e-6);
    if (!(bins >= 1))
        bins = 1;
    if (bins > MaxBins) {
        bins = MaxBins;
        w = (end - start) / MaxBins;
    }
    r.start = start;
    r.width = w;
    r.count = int(bins);
    r.end = start + bins * w;
    return r;
}
