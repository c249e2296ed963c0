#include "plottypes/FillPlotData.h"

#include "axes/PlotRebuildWork.h"
#include "core/AppServices.h"
#include "data/AbstractDataColumn.h"
#include "data/Worksheet.h"
#include "plot/PlotDataSelection.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

const AbstractDataColumn *columnAt(const Worksheet &w, int column)
{
    if (column < 0 || column >= w.columnCount())
        return nullptr;
    return w.column(column).data();
}

bool validCell(const AbstractDataColumn *c, int row)
{
    return c && row < c->rowCount() && c->isValidValue(row);
}

// Sums of stacked values can pass the largest double.
double limited(double v)
{
    return std::clamp(v, -PlotRebuildWork::Huge, PlotRebuildWork::Huge);
}

} // namespace

bool FillPlotData::gatherFillData(const PlotDataSelection &sel, const QVector<QVector<int>> &rowCounts,
                                  PlotFillData &fill)
{
    fill.clear();
    if (sel.isEmpty())
        return false;
    const Worksheet *w = sel.sheetOf(0);
    const PlotDataSelectionEntry &entry = sel.entries[0];
    const int slotCount = entry.usedColumns();
    const AbstractDataColumn *xc = w && slotCount > 0 ? columnAt(*w, entry.columns[0]) : nullptr;
    if (!xc || slotCount < 2) {
        showMessage(NoDataMessage);
        return true;
    }

    // The rows with a valid, comparable X.
    const int xColumn = entry.columns[0];
    const int counted = xColumn >= 0 && xColumn < PlotRebuildWork::RowCountColumns && !rowCounts.isEmpty()
        ? rowCounts.at(0).at(xColumn)
        : 0;
    const int first = std::max(0, int(entry.firstRow));
    const int end = int(std::min<qint64>(qint64(entry.firstRow) + counted, xc->rowCount()));
    QVector<int> rows;
    rows.reserve(std::max(0, end - first));
    for (int r = first; r < end; ++r)
        if (xc->isValidValue(r) && !std::isnan(xc->value(r)))
            rows.append(r);

    // One order for every curve: rows of equal x stay in row order, so
    // that the curves are summed row by row.
    const int n = rows.size();
    fill.x.resize(n);
    for (int i = 0; i < n; ++i)
        fill.x[i] = xc->value(rows[i]);
    if (!std::is_sorted(fill.x.cbegin(), fill.x.cend())) {
        QVector<int> order(n);
        std::iota(order.begin(), order.end(), 0);
        const QVector<double> &x = fill.x;
        std::stable_sort(order.begin(), order.end(), [&x](int a, int b) { return x[a] < x[b]; });
        QVector<int> sortedRows(n);
        QVector<double> sortedX(n);
        for (int i = 0; i < n; ++i) {
            sortedRows[i] = rows[order[i]];
            sortedX[i] = x[order[i]];
        }
        rows.swap(sortedRows);
        fill.x.swap(sortedX);
    }

    qint64 validY = 0;
    for (int k = 1; k < slotCount && fill.count < MaxCurves; ++k) {
        const AbstractDataColumn *yc = columnAt(*w, entry.columns[k]);
        PlotFillData::Curve c;
        c.y.resize(n);
        c.missing.resize(n);
        for (int i = 0; i < n; ++i) {
            const int r = rows[i];
            // A NaN in a valid cell has no place on the stack either.
            const double y = validCell(yc, r) ? yc->value(r) : std::nan("");
            const bool missing = std::isnan(y);
            c.y[i] = missing ? 0 : y;
            c.missing[i] = missing;
            validY += !missing;
        }
        fill.curves.append(c);
        ++fill.count;
    }
    if (validY == 0) {
        fill.clear();
        showMessage(NoDataMessage);
        return true;
    }
    return false;
}

bool FillPlotData::fillPlotExtents(const PlotDataSelection &sel, PlotRebuildWork &work)
{
    PlotFillData &fill = work.fill;
    if (gatherFillData(sel, work.rowCounts, fill) || fill.count == 0 || fill.pointCount() == 0)
        return true;
    const int n = fill.pointCount();
    work.extents.x.minimum = fill.x.first();
    work.extents.x.maximum = fill.x.last();

    bool anyNonNegative = false, anyNegative = false;
    double largestSum = 0, mostNegativeSum = 0;
    double smallestNonNegative = PlotRebuildWork::Huge, largestNegative = -PlotRebuildWork::Huge;
    for (int i = 0; i < n; ++i) {
        double nonNegative = 0, negative = 0;
        for (const PlotFillData::Curve &c : qAsConst(fill.curves)) {
            if (c.missing[i])
                continue;
            const double y = c.y[i];
            if (y >= 0) {
                nonNegative += y;
                anyNonNegative = true;
                smallestNonNegative = std::min(smallestNonNegative, y);
            } else {
                negative += y;
                anyNegative = true;
                largestNegative = std::max(largestNegative, y);
            }
        }
        largestSum = std::max(largestSum, nonNegative);
        mostNegativeSum = std::min(mostNegativeSum, negative);
    }
    work.extents.y.maximum = limited(anyNonNegative ? largestSum : largestNegative);
    work.extents.y.minimum = limited(anyNegative ? mostNegativeSum : smallestNonNegative);
    return false;
}
