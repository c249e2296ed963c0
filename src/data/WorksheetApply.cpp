#include "data/Worksheet.h"

#include "data/DoubleDataColumn.h"
#include "data/FloatDataColumn.h"
#include "data/LongDataColumn.h"
#include "data/TextDataColumn.h"
#include "data/TimeDataColumn.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

// What the block commands write: a filled series, mask bits, a transposed
// block, permuted rows and slice columns. Each checks its arguments against
// the sheet and writes nothing outside it.

void Worksheet::applyFillSeries(const SeriesParameters &parameters, const DataTableCellRange &range)
{
    if (!isValidRange(range))
        return;
    markModified();
    const bool untilFinal = parameters.useFinalValue != 0;
    const double initial = parameters.initialValue;
    for (int c = range.startColumn; c <= range.endColumn; ++c) {
        const DataColumnPtr &col = m_columns.at(c);
        if (!col)
            continue;
        double v = initial;
        col->setValidUnmasked(range.startRow);
        col->setValue(range.startRow, v);
        for (int r = range.startRow + 1, k = 1; r <= range.endRow; ++r, ++k) {
            // An arithmetic series is computed term by term from its start:
            // adding the increment a million times would drift by as many
            // roundings.
            const double next = parameters.multiplier == 1.0 ? initial + double(k) * parameters.increment
                                                              : parameters.increment + parameters.multiplier * v;
            // A series that leaves the range of numbers ends there.
            if (!std::isfinite(next))
                break;
            bool write = true;
            if (untilFinal) {
                // Half a step of slack, so that a final value reached up to
                // rounding is still written.
                const double slack = (next - v) * 0.5;
                write = next >= v ? next <= parameters.finalValue + slack : next >= parameters.finalValue + slack;
            }
            if (write) {
                col->setValidUnmasked(r);
                col->setValue(r, next);
            }
            v = next;
        }
    }
    emit DWinDataModified(range.startRow, range.startColumn, range.endRow, range.endColumn);
}

namespace {

enum class MaskOp { Set, Clear, Invert };

// The masked bit of every cell of a range inside the window.
void applyMaskBits(const QVector<DataColumnPtr> &columns, const DataTableCellRange &range, MaskOp op)
{
    for (int c = range.startColumn; c <= range.endColumn; ++c) {
        const DataColumnPtr &col = columns.at(c);
        if (!col)
            continue;
        for (int r = range.startRow; r <= range.endRow; ++r) {
            const quint16 word = col->statusWord(r);
            const quint16 masked = AbstractDataColumn::MaskedBit;
            switch (op) {
            case MaskOp::Set: col->setStatusWord(r, word | masked); break;
            case MaskOp::Clear: col->setStatusWord(r, word & ~masked); break;
            case MaskOp::Invert: col->setStatusWord(r, word ^ masked); break;
            }
        }
    }
}

} // namespace

void Worksheet::applyMask(const DataTableCellRange &range)
{
    if (m_rowCount <= 0 || m_columnCount <= 0)
        return;
    DataTableCellRange r = range;
    clampRange(r);
    applyMaskBits(m_columns, r, MaskOp::Set);
    markModified();
    emit DWinDataModified(r.startRow, r.startColumn, r.endRow, r.endColumn);
}

void Worksheet::applyUnmask(const DataTableCellRange &range)
{
    if (m_rowCount <= 0 || m_columnCount <= 0)
        return;
    DataTableCellRange r = range;
    clampRange(r);
    applyMaskBits(m_columns, r, MaskOp::Clear);
    markModified();
    emit DWinDataModified(r.startRow, r.startColumn, r.endRow, r.endColumn);
}

void Worksheet::applyInvertMask(const DataTableCellRange &range)
{
    if (m_rowCount <= 0 || m_columnCount <= 0)
        return;
    DataTableCellRange r = range;
    clampRange(r);
    applyMaskBits(m_columns, r, MaskOp::Invert);
    markModified();
    emit DWinDataModified(r.startRow, r.startColumn, r.endRow, r.endColumn);
}

void Worksheet::applyTranspose(const DataTableCell &start, int rowCount, int columnCount,
                                const QVector<DataColumnPtr> &source)
{
    if (rowCount <= 0 || columnCount <= 0 || source.size() != columnCount || !source.first()
        || source.first()->rowCount() != rowCount || !isValidCell(start.row, start.column))
        return;
    markModified();
    // The source block is emptied first: the transposed block covers only
    // part of it when it is not square.
    const int lastRow = int(std::min<qint64>(qint64(start.row) + rowCount - 1, m_rowCount - 1));
    for (int i = 0; i < columnCount && isValidColumn(start.column + i); ++i) {
        if (const DataColumnPtr &col = m_columns.at(start.column + i))
            col->clearRows(start.row, lastRow);
    }
    for (int i = 0; i < columnCount && isValidRow(start.row + i); ++i) {
        const DataColumnPtr &copy = source.at(i);
        if (!copy)
            continue;
        const int r = start.row + i;
        const int n = std::min(rowCount, copy->rowCount());
        for (int j = 0; j < n && isValidColumn(start.column + j); ++j) {
            const DataColumnPtr &col = m_columns.at(start.column + j);
            if (!col)
                continue;
            // The status word after the value, so that empty and masked
            // cells stay empty and masked in their new place.
            col->setValue(r, copy->value(j));
            col->setStatusWord(r, copy->statusWord(j));
        }
    }
}

namespace {

// Whether the order names every row of its block exactly once.
bool isPermutation(const QVector<int> &order)
{
    const int n = order.size();
    std::vector<bool> seen(size_t(n), false);
    for (int k : order) {
        if (k < 0 || k >= n || seen[size_t(k)])
            return false;
        seen[size_t(k)] = true;
    }
    return true;
}

// Storage for the old cells of a block, reused across the columns of one
// permutation.
struct PermuteScratch
{
    std::vector<double> doubles;
    std::vector<float> floats;
    std::vector<qint32> longs;
    std::vector<QString> texts;
};

// Row j of the block takes row from[j] of the block as it was; an entry
// that names no row of the block leaves its row. With exact (the order is
// a permutation) every old cell is taken once, so texts are moved, not
// copied.
template <class T>
void permuteBlock(T *block, const int *from, int n, bool exact, std::vector<T> &old)
{
    if (exact) {
        old.assign(std::make_move_iterator(block), std::make_move_iterator(block + n));
        for (int j = 0; j < n; ++j)
            block[j] = std::move(old[size_t(from[j])]);
    } else {
        old.assign(block, block + n);
        for (int j = 0; j < n; ++j) {
            const int k = from[j];
            if (k >= 0 && k < n)
                block[j] = old[size_t(k)];
        }
    }
    old.clear();
}

// The values of a column of one of the storage classes, permuted in place;
// false for any other class.
template <class Column, class T>
bool permuteValuesAs(AbstractDataColumn &col, int startRow, const QVector<int> &order, bool exact,
                     std::vector<T> &old)
{
    auto *typed = dynamic_cast<Column *>(&col);
    if (!typed)
        return false;
    permuteBlock(typed->values() + startRow, order.constData(), order.size(), exact, old);
    return true;
}

bool permuteValues(AbstractDataColumn &col, int startRow, const QVector<int> &order, bool exact,
                   PermuteScratch &scratch)
{
    if (auto *text = dynamic_cast<TextDataColumn *>(&col)) {
        permuteBlock(static_cast<QString *>(text->data()) + startRow, order.constData(), order.size(), exact,
                     scratch.texts);
        return true;
    }
    return permuteValuesAs<DoubleDataColumn>(col, startRow, order, exact, scratch.doubles)
        || permuteValuesAs<TimeDataColumn>(col, startRow, order, exact, scratch.doubles)
        || permuteValuesAs<FloatDataColumn>(col, startRow, order, exact, scratch.floats)
        || permuteValuesAs<LongDataColumn>(col, startRow, order, exact, scratch.longs);
}

// The status words of the block in their new order.
QVector<qint16> permutedStatusWords(const AbstractDataColumn &col, int startRow, const QVector<int> &order)
{
    const int n = order.size();
    const qint16 *old = col.statusWords().constData() + startRow;
    QVector<qint16> words(n);
    qint16 *out = words.data();
    for (int j = 0; j < n; ++j) {
        const int k = order.at(j);
        out[j] = old[k >= 0 && k < n ? k : j];
    }
    return words;
}

} // namespace

void Worksheet::applyRowPermutation(const QVector<int> &permutation, int startRow, const QVector<int> &columns)
{
    const int n = permutation.size();
    if (n == 0 || columns.isEmpty() || startRow < 0 || qint64(startRow) + n > m_rowCount)
        return;
    markModified();
    const bool exact = isPermutation(permutation);
    PermuteScratch scratch;
    for (int c : columns) {
        if (!isValidColumn(c) || !m_columns.at(c) || m_columns.at(c)->rowCount() < startRow + n)
            continue;
        AbstractDataColumn &col = *m_columns.at(c);
        const QVector<qint16> words = permutedStatusWords(col, startRow, permutation);
        if (!permuteValues(col, startRow, permutation, exact, scratch)) {
            // A column class of another kind: cell by cell.
            const DataColumnPtr rows = col.copyRange(startRow, n);
            const bool text = col.type() == AbstractDataColumn::TextType;
            for (int j = 0; j < n; ++j) {
                const int from = permutation.at(j);
                if (from < 0 || from >= n)
                    continue;
                if (text)
                    col.setText(startRow + j, rows->text(from));
                else
                    col.setValueRaw(startRow + j, rows->value(from));
            }
        }
        col.setStatusWords(words, startRow);
    }
    int smallest = *std::min_element(columns.cbegin(), columns.cend());
    int largest = *std::max_element(columns.cbegin(), columns.cend());
    clampColumn(smallest);
    clampColumn(largest);
    emit DWinDataModified(startRow, smallest, startRow + n - 1, largest);
}

bool Worksheet::applySliceColumns(const DataTableCell &start, const QVector<DataColumnPtr> &columns)
{
    if (start.column < 0 || start.row < 0 || qint64(start.column) + columns.size() > m_columnCount)
        return true;
    for (int i = 0; i < columns.size(); ++i) {
        const DataColumnPtr &made = columns.at(i);
        const DataColumnPtr &col = m_columns.at(start.column + i);
        if (!made || !col || qint64(start.row) + made->rowCount() > m_rowCount)
            continue;
        col->setColumnInfo(made->info);
        // Cells only between equal types: the caller converts first.
        col->copyFrom(made, start.row);
    }
    markModified();
    return false;
}
