/*
 * These undo steps change no cell content: they announce changes, queue refreshes, and move the
 * current cell and the selection. They are pushed into macros around the commands that do the real
 * work. Several act in one direction only, so a step meant for undo is pushed before the changes
 * and one meant for redo after them, since undo runs a macro backwards. Steps that need the grid
 * ask the sheet for it at each run and do nothing when there is none.
 */
#include "datawindow/DataWindowCommands.h"

#include "core/AppServices.h"
#include "data/DataGridAccess.h"
#include "data/Worksheet.h"

// Texts of the commands (MiscStrings numbers).
namespace {
constexpr int NoText = -1;
}

DataWindowCommand::DataWindowCommand(Worksheet *sheet, int textId) : m_sheet(sheet)
{
    // Without a text number the command's text stays empty.
    if (textId != NoText)
        setText(appText(textId));
}

// Undo steps use this to bring a selection back, and it always asks for notification.
void DataWindowCommand::select(const DataTableCellRange &range, const DataTableCell &cell) const
{
    if (DataGridAccess *grid = m_sheet->grid())
        grid->setSelectionRange(range, cell, true);
}

void DataWindowCommand::markModified() const
{
    m_sheet->markModified();
}

void DataWindowCommand::dataSignal(int startRow, int startColumn, int endRow, int endColumn) const
{
    m_sheet->announceDataChange(startRow, startColumn, endRow, endColumn);
}

void DataWindowCommand::headerSignal(int firstColumn, int lastColumn) const
{
    m_sheet->announceHeaderChange(firstColumn, lastColumn);
}

void DataWindowCommand::queueRefresh() const
{
    m_sheet->queueRefresh();
}

// Notification brackets -------------------------------------------------------

DWin_DataModified::DWin_DataModified(Worksheet *sheet, int startRow, int startColumn, int endRow, int endColumn)
    : DataWindowCommand(sheet, 134), m_range(startRow, startColumn, endRow, endColumn)
{
}

// Pushing a command runs its redo, so the signal goes out at once and again at each redo. Undo is
// not overridden and announces nothing.
void DWin_DataModified::redo()
{
    dataSignal(m_range.startRow, m_range.startColumn, m_range.endRow, m_range.endColumn);
}

DWin_DataRestored::DWin_DataRestored(Worksheet *sheet, int startRow, int startColumn, int endRow, int endColumn)
    : DataWindowCommand(sheet, 135), m_range(startRow, startColumn, endRow, endColumn)
{
}

// Silent when pushed; it speaks only when the changes pushed after it have been undone.
void DWin_DataRestored::undo()
{
    dataSignal(m_range.startRow, m_range.startColumn, m_range.endRow, m_range.endColumn);
}

DWin_HeaderModified::DWin_HeaderModified(Worksheet *sheet, int firstColumn, int lastColumn)
    : DataWindowCommand(sheet, 136), m_firstColumn(firstColumn), m_lastColumn(lastColumn)
{
}

void DWin_HeaderModified::redo()
{
    headerSignal(m_firstColumn, m_lastColumn);
}

DWin_HeaderRestored::DWin_HeaderRestored(Worksheet *sheet, int firstColumn, int lastColumn)
    : DataWindowCommand(sheet, 137), m_firstColumn(firstColumn), m_lastColumn(lastColumn)
{
}

void DWin_HeaderRestored::undo()
{
    headerSignal(m_firstColumn, m_lastColumn);
}

DWin_AutoRefresh::DWin_AutoRefresh(Worksheet *sheet) : DataWindowCommand(sheet, NoText) {}

// Belongs at the end of a macro, so that the refresh is queued after the last change.
void DWin_AutoRefresh::redo()
{
    queueRefresh();
}

DWin_AutoRefreshUndo::DWin_AutoRefreshUndo(Worksheet *sheet) : DataWindowCommand(sheet, NoText) {}

// Belongs at the start of a macro, which is the last step that undo reaches.
void DWin_AutoRefreshUndo::undo()
{
    queueRefresh();
}

// Selection and current cell --------------------------------------------------

DWin_SetCurrentCell::DWin_SetCurrentCell(Worksheet *sheet, const DataTableCell &cell, bool select, bool scroll)
    : DataWindowCommand(sheet, 99), m_cell(cell), m_select(select), m_scroll(scroll)
{
}

void DWin_SetCurrentCell::redo()
{
    if (DataGridAccess *grid = m_sheet->grid())
        grid->setCurrentCell(m_cell, m_select, m_scroll);
}

// The cell that was current before is not known here, so undo only clears. The earlier cell comes
// back through the clear step pushed ahead of this one, whose undo runs later.
void DWin_SetCurrentCell::undo()
{
    if (DataGridAccess *grid = m_sheet->grid())
        grid->clearCurrentIndex();
}

DWin_ClearCurrentCell::DWin_ClearCurrentCell(Worksheet *sheet, const DataTableCell &cell, bool select,
                                             bool scroll)
    : DataWindowCommand(sheet, 98), m_cell(cell), m_select(select), m_scroll(scroll)
{
}

// The cell is not needed for clearing; it is kept for undo, so the caller must pass the one that
// is current at the time of the push.
void DWin_ClearCurrentCell::redo()
{
    if (DataGridAccess *grid = m_sheet->grid())
        grid->clearCurrentIndex();
}

void DWin_ClearCurrentCell::undo()
{
    if (DataGridAccess *grid = m_sheet->grid())
        grid->setCurrentCell(m_cell, m_select, m_scroll);
}

DWin_SetSelectionRange::DWin_SetSelectionRange(Worksheet *sheet, const DataTableCellRange &range,
                                               const DataTableCell &cell, bool notify)
    : DataWindowCommand(sheet, 100), m_range(range), m_cell(cell), m_notify(notify)
{
}

void DWin_SetSelectionRange::redo()
{
    if (DataGridAccess *grid = m_sheet->grid())
        grid->setSelectionRange(m_range, m_cell, m_notify);
    // The caller's flag holds only for the first run, made by the push. Each later redo notifies,
    // even if the flag was given as false.
    m_notify = true;
}

void DWin_SetSelectionRange::undo()
{
    if (DataGridAccess *grid = m_sheet->grid())
        grid->clearSelection();
}

DWin_SaveSelectionRange::DWin_SaveSelectionRange(Worksheet *sheet, const DataTableCellRange &range,
                                                 const DataTableCell &cell)
    : DataWindowCommand(sheet, 101), m_range(range), m_cell(cell)
{
}

// There is no redo: pushing this changes nothing and only keeps a selection for undo to return to.
void DWin_SaveSelectionRange::undo()
{
    select(m_range, m_cell);
}

DWin_ClearSelection::DWin_ClearSelection(Worksheet *sheet, const DataTableCellRange &range,
                                         const DataTableCell &cell)
    : DataWindowCommand(sheet, 97), m_range(range), m_cell(cell)
{
}

void DWin_ClearSelection::redo()
{
    if (DataGridAccess *grid = m_sheet->grid())
        grid->clearSelection();
}

// The range was handed over when the step was made, so undo does not depend on what is selected in
// the meantime.
void DWin_ClearSelection::undo()
{
    select(m_range, m_cell);
}
