#include "datawindow/DataWindowCommands.h"

#include "app/AppServices.h"
#include "datawindow/DataGridAccess.h"
#include "datawindow/DataWindow.h"

// Texts of the commands (MiscStrings numbers).
namespace {
constexpr int NoText = -1;
}

DataWindowCommand::DataWindowCommand(DataWindow *window, int textId) : m_window(window)
{
    if (textId != NoText)
        setText(appText(textId));
}

void DataWindowCommand::select(const DataTableCellRange &range, const DataTableCell &cell) const
{
    if (DataGridAccess *grid = m_window->grid())
        grid->setSelectionRange(range, cell, true);
}

void DataWindowCommand::markModified() const
{
    m_window->setModifiedFlag(true);
}

void DataWindowCommand::dataSignal(int startRow, int startColumn, int endRow, int endColumn) const
{
    emit m_window->DWinDataModified(startRow, startColumn, endRow, endColumn);
}

void DataWindowCommand::headerSignal(int firstColumn, int lastColumn) const
{
    emit m_window->DWinColumnHeaderModified(firstColumn, lastColumn);
}

void DataWindowCommand::queueRefresh() const
{
    m_window->sendQuedAutoRefresh();
}

// Notification brackets -------------------------------------------------------

DWin_DataModified::DWin_DataModified(DataWindow *window, int startRow, int startColumn, int endRow, int endColumn)
    : DataWindowCommand(window, 134), m_range(startRow, startColumn, endRow, endColumn)
{
}

void DWin_DataModified::redo()
{
    dataSignal(m_range.startRow, m_range.startColumn, m_range.endRow, m_range.endColumn);
}

DWin_DataRestored::DWin_DataRestored(DataWindow *window, int startRow, int startColumn, int endRow, int endColumn)
    : DataWindowCommand(window, 135), m_range(startRow, startColumn, endRow, endColumn)
{
}

void DWin_DataRestored::undo()
{
    dataSignal(m_range.startRow, m_range.startColumn, m_range.endRow, m_range.endColumn);
}

DWin_HeaderModified::DWin_HeaderModified(DataWindow *window, int firstColumn, int lastColumn)
    : DataWindowCommand(window, 136), m_firstColumn(firstColumn), m_lastColumn(lastColumn)
{
}

void DWin_HeaderModified::redo()
{
    headerSignal(m_firstColumn, m_lastColumn);
}

DWin_HeaderRestored::DWin_HeaderRestored(DataWindow *window, int firstColumn, int lastColumn)
    : DataWindowCommand(window, 137), m_firstColumn(firstColumn), m_lastColumn(lastColumn)
{
}

void DWin_HeaderRestored::undo()
{
    headerSignal(m_firstColumn, m_lastColumn);
}

DWin_AutoRefresh::DWin_AutoRefresh(DataWindow *window) : DataWindowCommand(window, NoText) {}

void DWin_AutoRefresh::redo()
{
    queueRefresh();
}

DWin_AutoRefreshUndo::DWin_AutoRefreshUndo(DataWindow *window) : DataWindowCommand(window, NoText) {}

void DWin_AutoRefreshUndo::undo()
{
    queueRefresh();
}

// Selection and current cell --------------------------------------------------

DWin_SetCurrentCell::DWin_SetCurrentCell(DataWindow *window, const DataTableCell &cell, bool select, bool scroll)
    : DataWindowCommand(window, 99), m_cell(cell), m_select(select), m_scroll(scroll)
{
}

void DWin_SetCurrentCell::redo()
{
    if (DataGridAccess *grid = m_window->grid())
        grid->setCurrentCell(m_cell, m_select, m_scroll);
}

void DWin_SetCurrentCell::undo()
{
    if (DataGridAccess *grid = m_window->grid())
        grid->clearCurrentIndex();
}

DWin_ClearCurrentCell::DWin_ClearCurrentCell(DataWindow *window, const DataTableCell &cell, bool select,
                                             bool scroll)
    : DataWindowCommand(window, 98), m_cell(cell), m_select(select), m_scroll(scroll)
{
}

void DWin_ClearCurrentCell::redo()
{
    if (DataGridAccess *grid = m_window->grid())
        grid->clearCurrentIndex();
}

void DWin_ClearCurrentCell::undo()
{
    if (DataGridAccess *grid = m_window->grid())
        grid->setCurrentCell(m_cell, m_select, m_scroll);
}

DWin_SetSelectionRange::DWin_SetSelectionRange(DataWindow *window, const DataTableCellRange &range,
                                               const DataTableCell &cell, bool notify)
    : DataWindowCommand(window, 100), m_range(range), m_cell(cell), m_notify(notify)
{
}

void DWin_SetSelectionRange::redo()
{
    if (DataGridAccess *grid = m_window->grid())
        grid->setSelectionRange(m_range, m_cell, m_notify);
    m_notify = true;
}

void DWin_SetSelectionRange::undo()
{
    if (DataGridAccess *grid = m_window->grid())
        grid->clearSelection();
}

DWin_SaveSelectionRange::DWin_SaveSelectionRange(DataWindow *window, const DataTableCellRange &range,
                                                 const DataTableCell &cell)
    : DataWindowCommand(window, 101), m_range(range), m_cell(cell)
{
}

void DWin_SaveSelectionRange::undo()
{
    select(m_range, m_cell);
}

DWin_ClearSelection::DWin_ClearSelection(DataWindow *window, const DataTableCellRange &range,
                                         const DataTableCell &cell)
    : DataWindowCommand(window, 97), m_range(range), m_cell(cell)
{
}

void DWin_ClearSelection::redo()
{
    if (DataGridAccess *grid = m_window->grid())
        grid->clearSelection();
}

void DWin_ClearSelection::undo()
{
    select(m_range, m_cell);
}
