#include "datawindow/ColumnBlockStatistics.h"

#include "datawindow/DataWindow.h"
#include "stats/ColumnStatistics.h"

#include <algorithm>

using namespace ColumnStatistics;

namespace {

// Rows of the selection, or every row when it is a single cell.
void rowsFromSelection(const DataWindow &w, int &firstRow, int &lastRow)
{
    const DataTableCellRange selection = w.selectionRange();
    if (selection.isSingleCell()) {
        firstRow = 0;
        lastRow = w.rowCount() - 1;
    } else {
        firstRow = selection.startRow;
        lastRow = selection.endRow;
    }
}

// Valid cells of rows firstRow..lastRow of column c (both inside the window).
int countValidCells(const DataWindow &w, int firstRow, int lastRow, int c)
{
    const DataColumnPtr col = w.column(c);
    if (!col || lastRow < firstRow)
        return 0;
    const qint16 *status = col->statusWords().constData();
    const int end = std::min(lastRow, col->rowCount() - 1);
    int n = 0;
    for (int r = firstRow; r <= end; ++r)
        n += (status[r] & (AbstractDataColumn::HasValueBit | AbstractDataColumn::MaskedBit))
             == AbstractDataColumn::HasValueBit;
    return n;
}

} // namespace

bool cellBlockStatistic(double *out, int code, const DataWindow *window, int firstColumn, int lastColumn,
                        int firstRow, int lastRow, bool allowNoWindow)
{
    if (!out)
        return true;
    *out = 0.0;
    if (!window)
        return !allowNoWindow;
    const DataWindow &w = *window;
    if (w.rowCount() <= 0 || w.columnCount() <= 0)
        return true;
    if (firstRow == -1)
        rowsFromSelection(w, firstRow, lastRow);
    if (firstColumn == -1) {
        const DataTableCellRange selection = w.selectionRange();
        if (!selection.isSingleCell())
            lastColumn += selection.startColumn;
        firstColumn = lastColumn;
    }
    w.clampCell(firstRow, firstColumn);
    w.clampCell(lastRow, lastColumn);
    const int last = w.lastFilledRow(firstRow, lastRow, firstColumn, lastColumn, true);
    if (last < 0)
        return code != Points;

    // Counted first, so that the gathering holds the values and no more.
    int count = 0;
    for (int c = firstColumn; c <= lastColumn; ++c)
        count += countValidCells(w, firstRow, last, c);
    if (count == 0)
        return true;
    QVector<double> values;
    values.reserve(count);
    for (int c = firstColumn; c <= lastColumn; ++c)
        w.collectValidValues(values, firstRow, last, c);
    if (values.isEmpty())
        return true;
    return columnStatistic(values.data(), values.size(), out, code);
}

bool columnCorrelation(double *out, const DataWindow *window, int columnA, int columnB, int firstRow, int lastRow)
{
    if (!out)
        return true;
    *out = 0.0;
    if (!window)
        return true;
    const DataWindow &w = *window;
    if (w.rowCount() <= 0)
        return true;
    if (firstRow == -1)
        rowsFromSelection(w, firstRow, lastRow);
    else if (lastRow == -1)
        lastRow = w.rowCount() - 1;
    w.clampRow(firstRow);
    w.clampRow(lastRow);
    if (!w.isValidColumn(columnA) || !w.isValidColumn(columnB) || w.isTextColumn(columnA)
        || w.isTextColumn(columnB))
        return true;
    QVector<double> a, b;
    w.collectValidPairs(a, b, firstRow, lastRow, columnA, columnB);
    if (a.size() < 2)
        return true;
    return pearsonCorrelation(a.constData(), b.constData(), a.size(), out);
}

QVector<QVector<double>> summaryStatisticsOfRange(const DataWindow &window, const DataTableCellRange &range)
{
    QVector<QVector<double>> result;
    for (int c = range.startColumn; c <= range.endColumn; ++c) {
        QVector<double> entry(SummaryCount, kStatisticMissing);
        if (window.isValidColumn(c) && !window.isTextColumn(c)) {
            QVector<double> values;
            values.reserve(countValidCells(window, range.startRow, range.endRow, c));
            window.collectValidValues(values, range.startRow, range.endRow, c);
            if (values.isEmpty()) {
                entry.fill(-kStatisticMissing);
                entry[Points] = 0.0;
            } else {
                const auto s = summaryStatistics(values);
                std::copy(s.cbegin(), s.cend(), entry.begin());
            }
        }
        result.append(entry);
    }
    return result;
}
