// Find and Find Again on the cells of a data window.

#include "datawindow/DataWindow.h"

#include "core/AppServices.h"
#include "core/FindText.h"
#include "data/DataGridAccess.h"
#include "datawindow/CellSearch.h"

void DataWindow::findInCells(bool again)
{
    FindSettings find;
    if (!FindText::prepare(again, find, this))
        return;
    if (!findInWindow(find.findText, find.caseSensitive, find.wholeWords, find.searchBackward, find.wrapSearch,
                      true))
        appBeep();
}

bool DataWindow::findInWindow(const QString &text, bool caseSensitive, bool wholeWords, bool backward, bool wrap,
                              bool withinSelection)
{
    const DataTableCell start = m_sheet->currentCell();
    DataTableCellRange range(0, 0, -1, -1);
    const DataTableCellRange selection = m_sheet->selectionRange();
    if (withinSelection && m_sheet->hasMultiCellSelection() && !selection.isSingleCell())
        range = selection;
    return findInRange(text, start.row, start.column, caseSensitive, wholeWords, backward, wrap, range.startRow,
                       range.startColumn, range.endRow, range.endColumn, true);
}

bool DataWindow::findInRange(const QString &text, int startRow, int startColumn, bool caseSensitive,
                             bool wholeWords, bool backward, bool wrap, int firstRow, int firstColumn, int lastRow,
                             int lastColumn, bool skipStart)
{
    const CellSearch search(*m_sheet, text, caseSensitive, wholeWords);
    DataTableCell found;
    if (!search.scan(DataTableCell(startRow, startColumn), DataTableCellRange(firstRow, firstColumn, lastRow, lastColumn),
                     backward, wrap, skipStart, found))
        return false;
    showFoundCell(found);
    return true;
}

bool DataWindow::cellMatches(int row, int column, const QString &text, bool caseSensitive, bool wholeWords)
{
    if (!CellSearch(*m_sheet, text, caseSensitive, wholeWords).matches(row, column))
        return false;
    showFoundCell(DataTableCell(row, column));
    return true;
}

void DataWindow::showFoundCell(const DataTableCell &cell)
{
    DataGridAccess *g = m_sheet->grid();
    if (!g || m_sheet->currentCell() == cell)
        return;
    g->setCurrentCell(cell, !m_sheet->hasMultiCellSelection(), true);
}
