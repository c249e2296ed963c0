/*
 * Copies blocks of cells, or of column status words, out of a worksheet into lists with one entry
 * per requested column, so that they can be written back later. Entry i stands for the i-th column
 * asked for, and a null entry or empty vector holds the place of a column that gives nothing. Two
 * of the cell gatherers copy each block whole; gatherUsedRows asks rowsAreBlank first and leaves
 * blank blocks out.
 */
#include "data/Worksheet.h"
#include "datawindow/DataWindowCommands.h"

#include "data/DoubleDataColumn.h"
#include "data/FloatDataColumn.h"
#include "data/LongDataColumn.h"
#include "data/TextDataColumn.h"
#include "data/TimeDataColumn.h"

#include <algorithm>
#include <cmath>

// Saved blocks: what undo commands keep of the cells they change.

SavedColumns gatherColumns(const Worksheet *sheet, int firstRow, int lastRow, int firstColumn, int lastColumn)
{
    SavedColumns saved;
    if (lastColumn < firstColumn)
        return saved;
    saved.reserve(lastColumn - firstColumn + 1);
    for (int c = firstColumn; c <= lastColumn; ++c) {
        const DataColumnPtr col = sheet->column(c);
        // The null entry keeps the indexes in step: for columns 2 to 4 with no column 3, the block
        // of column 4 is still at index 2.
        saved.append(col ? col->copyRange(firstRow, lastRow - firstRow + 1) : DataColumnPtr());
    }
    return saved;
}

SavedColumns gatherColumnsAt(const Worksheet *sheet, int startRow, int count, const QVector<int> &columns)
{
    SavedColumns saved;
    saved.reserve(columns.size());
    for (int c : columns) {
        const DataColumnPtr col = sheet->column(c);
        saved.append(col ? col->copyRange(startRow, count) : DataColumnPtr());
    }
    return saved;
}

SavedStatusWords gatherStatusWords(const Worksheet *sheet, const DataTableCellRange &range)
{
    SavedStatusWords saved;
    for (int c = range.startColumn; c <= range.endColumn; ++c) {
        const DataColumnPtr col = sheet->column(c);
        saved.append(col ? col->statusWordsRange(range.startRow, range.endRow - range.startRow + 1)
                         : QVector<qint16>());
    }
    return saved;
}

namespace {

// Zero with its sign bit clear, as an emptied numeric cell holds.
template <typename T>
bool isBlankValue(T x)
{
    // Negative zero compares equal to zero, so the sign test is what makes it count as content;
    // NaN fails the comparison and is not blank either.
    return x == T(0) && !std::signbit(double(x));
}

// Whether the values of rows first..first + n - 1 are blank; known is set
// when the column is of class C.
template <typename C>
bool blankValues(const AbstractDataColumn &column, int first, int n, bool &known)
{
    const C *typed = dynamic_cast<const C *>(&column);
    if (!typed)
        return false;
    known = true;
    const auto *values = typed->constValues() + first;
    return std::all_of(values, values + n, [](auto x) { return isBlankValue(x); });
}

} // namespace

bool rowsAreBlank(const AbstractDataColumn &column, int first, int last)
{
    // Rows outside the column hold nothing: -2 to 50 on a column of 10 rows tests 0 to 9, and a
    // range wholly outside counts as blank.
    first = std::max(first, 0);
    last = std::min(last, column.rowCount() - 1);
    if (last < first)
        return true;
    const int n = last - first + 1;
    const qint16 *status = column.statusWords().constData() + first;
    if (!std::all_of(status, status + n, [](qint16 w) { return w == 0; }))
        return false;
    if (const auto *text = dynamic_cast<const TextDataColumn *>(&column)) {
        const QString *texts = text->valueVector().constData() + first;
        // An empty string that is not null still counts as content.
        return std::all_of(texts, texts + n, [](const QString &t) { return t.isNull(); });
    }
    bool known = false;
    // False alone could mean content or the wrong class; known tells them apart, and the next
    // class is tried only while it is unset.
    bool blank = blankValues<DoubleDataColumn>(column, first, n, known);
    if (!known)
        blank = blankValues<FloatDataColumn>(column, first, n, known);
    if (!known)
        blank = blankValues<LongDataColumn>(column, first, n, known);
    if (!known)
        blank = blankValues<TimeDataColumn>(column, first, n, known);
    if (known)
        return blank;
    // A column of none of these classes is read value by value through the base class.
    for (int r = first; r <= last; ++r) {
        if (!isBlankValue(column.value(r)))
            return false;
    }
    return true;
}

SavedColumns gatherUsedRows(const Worksheet *sheet, int firstRow, int lastRow, int firstColumn, int lastColumn)
{
    SavedColumns saved;
    if (lastColumn < firstColumn || lastRow < firstRow)
        return saved;
    saved.reserve(lastColumn - firstColumn + 1);
    for (int c = firstColumn; c <= lastColumn; ++c) {
        const DataColumnPtr col = sheet->column(c);
        // Null means no column or blank rows, so whoever writes the block back must empty those
        // rows or know that they are empty already.
        if (!col || rowsAreBlank(*col, firstRow, lastRow))
            saved.append(DataColumnPtr());
        else
            saved.append(col->copyRange(firstRow, lastRow - firstRow + 1));
    }
    return saved;
}
