#include "plottypes/HistogramBinning.h"

#include "data/AbstractDataColumn.h"
#include "data/Worksheet.h"
#include "plot/GeneralPlotOptions.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotSettings.h"

#include <algorithm>
#include <cmath>

namespace {

int rowCountOf(const QVector<QVector<int>> &rowCounts, int entry, int column)
{
    if (entry < 0 || entry >= rowCounts.size() || column < 0 || column >= rowCounts.at(entry).size())
        return 0;
    return rowCounts.at(entry).at(column);
}

// Counts one column's rows into its variable's bins; the values counted.
int countColumn(const AbstractDataColumn &c, int first, int end, double xMin, double xMax, double width, int n,
                QVector<int> &bins)
{
    const double epsilon =
        c.type() == AbstractDataColumn::FloatType ? HistogramBinning::FloatEpsilon : HistogramBinning::OtherEpsilon;
    int total = 0;
    int *slot = bins.data();
    for (int row = first; row < end; ++row) {
        if (!c.isValidValue(row))
            continue;
        const double v = c.value(row);
        if (!(v >= xMin && v < xMax))
            continue;
        ++total;
        ++slot[HistogramBinning::binOf(v, xMin, width, n, epsilon)];
    }
    return total;
}

} // namespace

int HistogramBinning::binOf(double value, double xMin, double width, int n, double epsilon)
{
    const double b = std::floor((value - xMin) / width + epsilon);
    // The lift can carry a value just below the maximum past the last
    // bin, which is never drawn: it belongs in the last one.
    if (!(b < n))
        return n - 1;
    return b > 0 ? int(b) : 0;
}

HistogramBinning::Result HistogramBinning::bin(const PlotSettings &s, const PlotDataSelection &sel,
                                               const QVector<QVector<int>> &rowCounts, double xMin, double xMax,
                                               int initialBins, QVector<QVector<int>> &counts)
{
    const GeneralPlotOptions &g = s.generalOptions;
    const bool bySize = g.optionWord & GeneralPlotOptions::BinsBySize;
    const bool ownCount = bySize || (g.optionWord & GeneralPlotOptions::FixedBinCount);
    // The count a bin size gave is kept as the bins in use by the scaling
    // that derived it; the user's count stays as it was typed.
    int n = bySize ? g.binsInUse : ownCount ? g.numberOfBins : initialBins;
    const double span = xMax - xMin;
    const bool usable = std::isfinite(xMin) && std::isfinite(xMax) && span > 0 && std::isfinite(span);
    const int variables = std::min<int>(MaxVariables, counts.size());

    Result r;
    for (int depth = 0;; ++depth) {
        // A damaged document's count of 0 or less counts as one bin.
        n = std::clamp(n, 1, MaxBins);
        r = Result();
        r.binsInUse = n;
        for (int v = 0; v < variables; ++v)
            std::fill(counts[v].begin(), counts[v].end(), 0);
        const double width = span / n;
        int total = 0;
        for (int e = 0; e < sel.count() && r.variableCount < variables; ++e) {
            const Worksheet *w = sel.sheetOf(e);
            if (!w)
                continue;
            const PlotDataSelectionEntry &entry = sel.entries[e];
            const int columns = entry.usedColumns();
            for (int k = 0; k < columns && r.variableCount < variables; ++k) {
                const int v = r.variableCount++;
                const int column = entry.columns[size_t(k)];
                if (!usable || column < 0 || column >= w->columnCount() || counts[v].size() < MaxBins)
                    continue;
                const AbstractDataColumn *c = w->column(column).data();
                if (!c)
                    continue;
                const int first = std::max(0, int(entry.firstRow));
                const qint64 end = std::min<qint64>(qint64(entry.firstRow) + rowCountOf(rowCounts, e, column),
                                                    c->rowCount());
                total += countColumn(*c, first, int(end), xMin, xMax, width, n, counts[v]);
            }
        }
        if (ownCount || depth >= MaxDoublings || n >= MaxBins)
            break;
        const int third = total / 3;
        bool crowded = false;
        for (int v = 0; v < r.variableCount && !crowded; ++v)
            crowded = std::any_of(counts[v].cbegin(), counts[v].cbegin() + n, [third](int k) { return k > third; });
        if (!crowded)
            break;
        n *= 2;
    }
    for (int b = 0; b < r.binsInUse; ++b) {
        int stacked = 0;
        for (int v = 0; v < r.variableCount; ++v)
            stacked += counts[v][b];
        r.largestCount = std::max(r.largestCount, stacked);
    }
    return r;
}
