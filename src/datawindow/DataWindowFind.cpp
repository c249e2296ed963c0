// Find and Find Again on the cells of a data window.

#include "datawindow/DataWindow.h"

#include "core/AppServices.h"
#include "core/FindText.h"
#include "data/DataGridAccess.h"
#include "datawindow/CellSearch.h"

// A false return from FindText::prepare ends the command silently; the beep is kept for a search
// that ran and found nothing.
void DataWindow::findInCells(bool again)
{
    FindSettings find;
    if (!FindText::prepare(again, find, this))
        return;
    // WithinSelection is set on each search, but findInWindow narrows to the selection only when
    // it holds more than one cell.
    FindOptions options = FindOption::WithinSelection;
    options.setFlag(FindOption::CaseSensitive, find.caseSensitive);
    options.setFlag(FindOption::WholeWords, find.wholeWords);
    options.setFlag(FindOption::Backward, find.searchBackward);
    options.setFlag(FindOption::Wrap, find.wrapSearch);
    if (!findInWindow(find.findText, options))
        appBeep();
}

bool DataWindow::findInWindow(const QString &text, FindOptions options)
{
    // The search starts from the current cell, which is where showFoundCell left the previous
    // match. SkipStart keeps that cell from matching again, so repeated searches move on.
    const DataTableCell start = m_sheet->currentCell();
    DataTableCellRange range(0, 0, -1, -1);
    const DataTableCellRange selection = m_sheet->selectionRange();
    if (options.testFlag(FindOption::WithinSelection) && m_sheet->hasMultiCellSelection() && !selection.isSingleCell())
        range = selection;
    return findInRange(text, start.row, start.column, options | FindOption::SkipStart, range.startRow,
                       range.startColumn, range.endRow, range.endColumn);
}

bool DataWindow::findInRange(const QString &text, int startRow, int startColumn, FindOptions options, int firstRow,
                             int firstColumn, int lastRow, int lastColumn)
{
    const CellSearch search(*m_sheet, text, options);
    DataTableCell found;
    const DataTableCellRange range(firstRow, firstColumn, lastRow, lastColumn);
    if (!search.scan(DataTableCell(startRow, startColumn), range, options, found))
        return false;
    showFoundCell(found);
    return true;
}

bool DataWindow::cellMatches(int row, int column, const QString &text, FindOptions options)
{
    if (!CellSearch(*m_sheet, text, options).matches(row, column))
        return false;
    showFoundCell(DataTableCell(row, column));
    return true;
}

// Does nothing without a grid or when the cell is already current; the callers report success
// either way.
void DataWindow::showFoundCell(const DataTableCell &cell)
{
    DataGridAccess *g = m_sheet->grid();
    if (!g || m_sheet->currentCell() == cell)
        return;
    // The second argument is false while several cells are selected, so that the next search still
    // finds the same selection to work in.
    g->setCurrentCell(cell, !m_sheet->hasMultiCellSelection(), true);
}
