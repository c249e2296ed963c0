/*
 * Computes statistics over blocks, pairs and ranges of worksheet columns. The functions first
 * settle which rows and columns are meant, from the arguments or the selection, then copy the
 * valid cells into vectors of doubles and hand these to the routines of ColumnStatistics. The two
 * that answer a bool set the output to 0 before anything else can fail, so a caller who ignores
 * the answer reads 0 in the early failures.
 */
#include "datawindow/ColumnBlockStatistics.h"

#include "data/DoubleDataColumn.h"
#include "data/FloatDataColumn.h"
#include "data/LongDataColumn.h"
#include "data/TimeDataColumn.h"
#include "data/Worksheet.h"
#include "stats/ColumnStatistics.h"

#include <algorithm>

using namespace ColumnStatistics;

namespace {

// Rows of the selection, or every row when it is a single cell.
void rowsFromSelection(const Worksheet &w, int &firstRow, int &lastRow)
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

// Valid cells of rows firstRow..lastRow of column c (both inside the sheet).
int countValidCells(const Worksheet &w, int firstRow, int lastRow, int c)
{
    const DataColumnPtr col = w.column(c);
    if (!col || lastRow < firstRow)
        return 0;
    const qint16 *status = col->statusWords().constData();
    // The status words are indexed by row, so the reading stops at the column's own last row even
    // where the sheet goes on.
    const int end = std::min(lastRow, col->rowCount() - 1);
    int n = 0;
    // Both bits are kept and compared with the value bit alone: a masked cell with a value has
    // both set and counts 0, as does an empty one.
    for (int r = firstRow; r <= end; ++r)
        n += (status[r] & (AbstractDataColumn::HasValueBit | AbstractDataColumn::MaskedBit))
             == AbstractDataColumn::HasValueBit;
    return n;
}

// Writes the valid values of rows first..last to out, which has room for
// one more than there are, and answers how many. Every value is written
// to the next free place, which only a valid one keeps: no branch on the
// status.
template <typename Column>
int copyValidValues(const Column &col, int first, int last, double *out)
{
    const auto *v = col.constValues();
    const qint16 *status = col.statusWords().constData();
    int n = 0;
    // With 5, a masked 7 and 9, out[0] takes 5, out[1] takes 7 and then 9, and n ends at 2. An
    // invalid row after that still writes to out[2], which is what the one spare place is for.
    for (int r = first; r <= last; ++r) {
        out[n] = double(v[r]);
        n += (status[r] & (AbstractDataColumn::HasValueBit | AbstractDataColumn::MaskedBit))
             == AbstractDataColumn::HasValueBit;
    }
    return n;
}

// The valid values of rows first..last of column c, read straight from
// the column's array where its type allows; exactly as many as there are.
QVector<double> validValues(const Worksheet &w, int first, int last, int c)
{
    QVector<double> values;
    const DataColumnPtr col = w.column(c);
    if (!col)
        return values;
    w.clampRow(first);
    w.clampRow(last);
    // This may leave last below first when the column is shorter than the sheet; countValidCells
    // then answers 0.
    last = std::min(last, col->rowCount() - 1);
    const int count = countValidCells(w, first, last, c);
    if (count == 0)
        return values;
    values.resize(count + 1);
    double *out = values.data();
    // Stays -1 when none of the casts below fits, which tells an unhandled column type from a
    // finished copy.
    int n = -1;
    if (const auto *d = dynamic_cast<const DoubleDataColumn *>(col.data()))
        n = copyValidValues(*d, first, last, out);
    else if (const auto *t = dynamic_cast<const TimeDataColumn *>(col.data()))
        n = copyValidValues(*t, first, last, out);
    else if (const auto *f = dynamic_cast<const FloatDataColumn *>(col.data()))
        n = copyValidValues(*f, first, last, out);
    else if (const auto *l = dynamic_cast<const LongDataColumn *>(col.data()))
        n = copyValidValues(*l, first, last, out);
    if (n < 0) {
        // The resize above filled the vector with zeros, which must go before the values are
        // collected another way.
        values.clear();
        w.collectValidValues(values, first, last, c);
    } else {
        values.resize(n);
    }
    return values;
}

} // namespace

bool cellBlockStatistic(double *out, int code, const Worksheet *sheet, int firstColumn, int lastColumn,
                        int firstRow, int lastRow, bool allowNoWindow)
{
    if (!out)
        return true;
    *out = 0.0;
    // With allowNoWindow a missing sheet is a success, and the 0 already written is the result.
    if (!sheet)
        return !allowNoWindow;
    const Worksheet &w = *sheet;
    if (w.rowCount() <= 0 || w.columnCount() <= 0)
        return true;
    if (firstRow == -1)
        rowsFromSelection(w, firstRow, lastRow);
    // With lastColumn 2, a selection of several cells starting in column 3 means column 5, and a
    // single-cell selection means column 2.
    if (firstColumn == -1) {
        const DataTableCellRange selection = w.selectionRange();
        if (!selection.isSingleCell())
            lastColumn += selection.startColumn;
        firstColumn = lastColumn;
    }
    w.clampCell(firstRow, firstColumn);
    w.clampCell(lastRow, lastColumn);
    const int last = w.lastFilledRow(firstRow, lastRow, firstColumn, lastColumn, true);
    // Without a filled row the number of points is a proper answer, 0, while the other codes have
    // nothing to work on.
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

bool columnCorrelation(double *out, const Worksheet *sheet, int columnA, int columnB, int firstRow, int lastRow)
{
    if (!out)
        return true;
    *out = 0.0;
    if (!sheet)
        return true;
    const Worksheet &w = *sheet;
    if (w.rowCount() <= 0)
        return true;
    // A firstRow of -1 replaces both ends, whatever lastRow holds; a lastRow of -1 has its own
    // meaning only beside a given firstRow.
    if (firstRow == -1)
        rowsFromSelection(w, firstRow, lastRow);
    else if (lastRow == -1)
        lastRow = w.rowCount() - 1;
    w.clampRow(firstRow);
    w.clampRow(lastRow);
    if (!w.isValidColumn(columnA) || !w.isValidColumn(columnB) || w.isTextColumn(columnA)
        || w.isTextColumn(columnB))
        return true;
    // Filled in step, so a[i] and b[i] come from the same row and the size of one serves for both.
    QVector<double> a, b;
    w.collectValidPairs(a, b, firstRow, lastRow, columnA, columnB);
    if (a.size() < 2)
        return true;
    return pearsonCorrelation(a.constData(), b.constData(), a.size(), out);
}

QVector<QVector<double>> summaryStatisticsOfRange(const Worksheet &sheet, const DataTableCellRange &range)
{
    QVector<QVector<double>> result;
    // A column outside the sheet gets an entry too, so entry i belongs to column startColumn + i.
    // An end of -1 is not expanded here and gives an empty result.
    for (int c = range.startColumn; c <= range.endColumn; ++c) {
        QVector<double> entry(SummaryCount, kStatisticMissing);
        if (sheet.isValidColumn(c) && !sheet.isTextColumn(c)) {
            QVector<double> values = validValues(sheet, range.startRow, range.endRow, c);
            if (values.isEmpty()) {
                // The negative marker tells a numeric column without valid values from a text
                // column, which keeps the positive one.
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
