#include "plottypes/BoxStatistics.h"

#include "axes/PlotRebuildWork.h"
#include "data/AbstractDataColumn.h"
#include "data/Worksheet.h"
#include "plot/PlotDataSelection.h"
#include "stats/ColumnStatistics.h"

#include <algorithm>
#include <cmath>

namespace {

BoxStatistics::Source sourceOf(const Worksheet *w, const PlotDataSelectionEntry &entry, int entryIndex, int slot,
                               const PlotRebuildWork &work)
{
    BoxStatistics::Source src;
    const int column = entry.columns[size_t(slot)];
    if (!w || column < 0 || column >= w->columnCount())
        return src;
    src.column = w->column(column).data();
    if (!src.column)
        return src;
    src.firstRow = std::max(0, int(entry.firstRow));
    const qint64 end = qint64(entry.firstRow) + work.rowCount(entryIndex, column);
    src.endRow = int(std::clamp<qint64>(end, src.firstRow, src.column->rowCount()));
    return src;
}

// The median of s[0] .. s[n - 1].
double medianOf(const double *s, int n)
{
    return n % 2 ? s[(n + 1) / 2 - 1] : ColumnStatistics::midpointOf(s[n / 2 - 1], s[n / 2]);
}

} // namespace

BoxStatistics::Source BoxStatistics::sourceOfSlot(const PlotDataSelection &sel, const PlotRebuildWork &work, int entry,
                                                  int slot)
{
    return sourceOf(sel.sheetOf(entry), sel.entries[entry], entry, slot, work);
}

BoxStatistics::Boxes BoxStatistics::boxesOf(const PlotDataSelection &sel, const PlotRebuildWork &work)
{
    Boxes out;
    for (int e = 0; e < sel.count(); ++e) {
        const PlotDataSelectionEntry &entry = sel.entries[e];
        const Worksheet *w = sel.sheetOf(e);
        const int slotCount = entry.usedColumns();
        for (int k = 0; k < slotCount; ++k) {
            if (entry.columnFlag(k)) {
                ++out.flagged;
                continue;
            }
            if (out.boxes.size() >= MaxBoxes)
                break;
            out.boxes.append(sourceOf(w, entry, e, k, work));
        }
    }
    return out;
}

QVector<BoxStatistics::Source> BoxStatistics::flaggedColumnsOf(const PlotDataSelection &sel,
                                                               const PlotRebuildWork &work)
{
    QVector<Source> out;
    for (int e = 0; e < sel.count(); ++e) {
        const Worksheet *w = sel.sheetOf(e);
        if (!w)
            continue;
        const PlotDataSelectionEntry &entry = sel.entries[e];
        const int slotCount = entry.usedColumns();
        for (int k = 0; k < slotCount; ++k)
            if (entry.columnFlag(k))
                out.append(sourceOf(w, entry, e, k, work));
    }
    return out;
}

void BoxStatistics::appendValidValues(const Source &source, QVector<double> &out)
{
    if (!source.column)
        return;
    const AbstractDataColumn &c = *source.column;
    const qint16 *status = c.statusWords().constData();
    out.reserve(out.size() + (source.endRow - source.firstRow));
    for (int r = source.firstRow; r < source.endRow; ++r) {
        if ((quint16(status[r]) & (AbstractDataColumn::HasValueBit | AbstractDataColumn::MaskedBit))
            != AbstractDataColumn::HasValueBit)
            continue;
        const double v = c.value(r);
        if (!std::isnan(v))
            out.append(v);
    }
}

BoxStatistics::Values BoxStatistics::ofSorted(const double *s, int n, Kind kind)
{
    Values v{};
    if (n <= 0)
        return v;
    v[Median] = medianOf(s, n);
    // Tukey's hinges: the medians of the lower and upper halves, each
    // half taking the median itself when n is odd.
    const int h = n % 2 ? (n + 1) / 2 : n / 2;
    if (h % 2) {
        const int m = (h + 1) / 2;
        v[LowerHinge] = s[m - 1];
        v[UpperHinge] = s[n - m];
    } else {
        const int m = h / 2;
        v[LowerHinge] = ColumnStatistics::midpointOf(s[m - 1], s[m]);
        v[UpperHinge] = ColumnStatistics::midpointOf(s[n - m - 1], s[n - m]);
    }
    if (kind == Kind::Percentile) {
        const int g = (n + 19) / 20;   // n / 20 rounded up
        v[LowerEnd] = s[g - 1];
        v[UpperEnd] = s[n - g];
        return v;
    }
    const double spread = v[UpperHinge] - v[LowerHinge];
    const double lowFence = v[LowerHinge] - WhiskerSpreads * spread;
    const double highFence = v[UpperHinge] + WhiskerSpreads * spread;
    // The hinges lie inside the fences, so both searches find a value;
    // the guards hold for fences made NaN by infinite values.
    const double *low = std::lower_bound(s, s + n, lowFence);
    const double *high = std::upper_bound(s, s + n, highFence);
    v[LowerEnd] = low == s + n ? s[0] : *low;
    v[UpperEnd] = high == s ? s[n - 1] : *(high - 1);
    return v;
}

void BoxStatistics::compute(const PlotDataSelection &sel, PlotRebuildWork &work, Kind kind)
{
    for (Values &v : work.variableStats)
        v.fill(0);
    const Boxes b = boxesOf(sel, work);
    const int boxes = std::min<int>(b.boxes.size(), work.variableStats.size());
    QVector<double> values;
    for (int i = 0; i < boxes; ++i) {
        values.resize(0);
        appendValidValues(b.boxes.at(i), values);
        std::sort(values.begin(), values.end());
        work.variableStats[i] = ofSorted(values.constData(), values.size(), kind);
    }
    work.variableCounter = boxes;
    work.boxLegendCount = b.flagged;
}
