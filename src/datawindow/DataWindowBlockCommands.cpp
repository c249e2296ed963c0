#include "data/Worksheet.h"
#include "datawindow/DataWindowCommands.h"

#include <algorithm>
#include <new>

namespace {

// Runs a redo's change; when it runs out of memory midway the command's own
// undo takes back what it wrote before the failure goes on to the stack's
// caller (a command whose redo throws is never pushed). Only for commands
// whose undo restores, from what the constructor saved, every cell the
// change may write.
template <class Apply>
void redoTakingBack(QUndoCommand &command, Apply apply)
{
    try {
        apply();
    } catch (const std::bad_alloc &) {
        command.undo();
        throw;
    }
}

} // namespace

// Commands that rewrite blocks of cells: saved ranges, replaced column
// data, filled series, mask bits, sorted rows, transposed blocks and
// slices. Each keeps only the rows and columns it changes.

DWin_SaveRowColumnRange::DWin_SaveRowColumnRange(Worksheet *sheet, int firstRow, int lastRow, int firstColumn,
                                                 int lastColumn, BlockOptions options)
    : DataWindowCommand(sheet, 114), m_firstRow(firstRow), m_firstColumn(firstColumn), m_lastColumn(lastColumn),
      m_options(options)
{
    if (firstRow <= lastRow)
        m_saved = gatherColumns(sheet, firstRow, lastRow, firstColumn, lastColumn);
}

void DWin_SaveRowColumnRange::undo()
{
    m_sheet->restoreColumns(m_saved, m_firstRow, m_firstColumn, m_lastColumn, m_options);
}

DWin_ReplaceColumnData::DWin_ReplaceColumnData(Worksheet *sheet, int column, int startRow,
                                               const DataColumnPtr &data)
    : DataWindowCommand(sheet, 133), m_column(column), m_startRow(startRow), m_data(data)
{
    const int n = data ? std::min(data->rowCount(), sheet->rowCount() - startRow) : 0;
    if (n > 0 && startRow >= 0 && sheet->isValidColumn(column))
        m_saved = gatherColumns(sheet, startRow, startRow + n - 1, column, column);
}

void DWin_ReplaceColumnData::redo()
{
    bool failed = false;
    redoTakingBack(*this, [this, &failed] {
        failed = Worksheet::copyColumnConverting(m_sheet->column(m_column), m_startRow, m_data);
    });
    if (!failed)
        markModified();
}

void DWin_ReplaceColumnData::undo()
{
    if (!m_saved.isEmpty())
        m_sheet->restoreColumns(m_saved, m_startRow, m_column, m_column, BlockOptions());
}

DWin_FillSeries::DWin_FillSeries(Worksheet *sheet, const SeriesParameters &parameters,
                                 const DataTableCellRange &range)
    : DataWindowCommand(sheet, 113), m_parameters(parameters), m_range(range)
{
    if (sheet->isValidRange(range))
        m_saved = gatherColumns(sheet, range.startRow, range.endRow, range.startColumn, range.endColumn);
}

void DWin_FillSeries::redo()
{
    redoTakingBack(*this, [this] { m_sheet->applyFillSeries(m_parameters, m_range); });
}

void DWin_FillSeries::undo()
{
    // A range outside the window was not filled.
    if (!m_saved.isEmpty())
        m_sheet->restoreColumns(m_saved, m_range.startRow, m_range.startColumn, m_range.endColumn,
                                BlockOption::EmitSignal);
}

// Mask bits -------------------------------------------------------------------

DWin_MaskCommand::DWin_MaskCommand(Worksheet *sheet, Op op, const DataTableCellRange &range,
                                   const DataTableCell &cell)
    : DataWindowCommand(sheet, op == Op::Mask ? 115 : op == Op::Unmask ? 116 : 117), m_op(op), m_range(range),
      m_cell(cell), m_clamped(range)
{
    // The apply operations clamp the range the same way.
    sheet->clampRange(m_clamped);
    if (op != Op::Invert && sheet->rowCount() > 0 && sheet->columnCount() > 0
        && m_clamped.startRow <= m_clamped.endRow)
        m_saved = gatherStatusWords(sheet, m_clamped);
}

void DWin_MaskCommand::redo()
{
    switch (m_op) {
    case Op::Mask: m_sheet->applyMask(m_range); break;
    case Op::Unmask: m_sheet->applyUnmask(m_range); break;
    case Op::Invert: m_sheet->applyInvertMask(m_range); break;
    }
    select(m_range, m_cell);
    queueRefresh();
}

void DWin_MaskCommand::undo()
{
    if (m_op == Op::Invert)
        m_sheet->applyInvertMask(m_range);
    else if (!m_saved.isEmpty())
        m_sheet->restoreStatusWords(m_saved, m_clamped.startRow, m_clamped.startColumn, m_clamped.endColumn, true);
    select(m_range, m_cell);
    queueRefresh();
}

// Sorted rows, transposed blocks and slices ------------------------------------

DWin_Sort::DWin_Sort(Worksheet *sheet, const QVector<int> &rowOrder, int startRow, const QVector<int> &columns)
    : DataWindowCommand(sheet, -1), m_rowOrder(rowOrder), m_startRow(startRow), m_columns(columns)
{
    // The rows the permutation rewrites, when it fits (else it writes none).
    if (!rowOrder.isEmpty() && startRow >= 0 && qint64(startRow) + rowOrder.size() <= sheet->rowCount())
        m_saved = gatherColumnsAt(sheet, startRow, rowOrder.size(), columns);
}

void DWin_Sort::redo()
{
    redoTakingBack(*this, [this] { m_sheet->applyRowPermutation(m_rowOrder, m_startRow, m_columns); });
}

void DWin_Sort::undo()
{
    if (!m_saved.isEmpty())
        m_sheet->restoreColumnsAt(m_saved, m_startRow, m_columns, BlockOption::EmitSignal);
}

DWin_Transpose::DWin_Transpose(Worksheet *sheet, const DataTableCell &start, int rowCount, int columnCount,
                               const SavedColumns &source)
    : DataWindowCommand(sheet, -1), m_start(start), m_rowCount(rowCount), m_columnCount(columnCount),
      m_source(source)
{
}

void DWin_Transpose::redo()
{
    m_sheet->applyTranspose(m_start, m_rowCount, m_columnCount, m_source);
}

DWin_ApplySlice::DWin_ApplySlice(Worksheet *sheet, const DataTableCell &start, const SavedColumns &columns)
    : DataWindowCommand(sheet, -1), m_start(start), m_columns(columns)
{
}

void DWin_ApplySlice::redo()
{
    (void)m_sheet->applySliceColumns(m_start, m_columns);
}
