#pragma once

#include "data/DataTableCell.h"
#include "data/DataTableCellRange.h"

#include <QVector>

// The operations of a worksheet grid that a data window and its undo
// commands call: current cell, selection, column widths and row heights.
// The grid of a data window implements it and is handed to the window with
// DataWindow::setGrid; a window without a grid skips every call, and its
// widths and heights are the data-window defaults.
class DataGridAccess
{
public:
    virtual ~DataGridAccess();

    virtual DataTableCell currentCell() const = 0;
    // The first selected range; a one-cell or empty selection gives the
    // current cell.
    virtual DataTableCellRange selectionRange() const = 0;
    // select: the cell becomes the whole selection; else only the current
    // index moves. scroll: the cell is scrolled into view.
    virtual void setCurrentCell(const DataTableCell &cell, bool select, bool scroll) = 0;
    virtual void receiveCurrentIndexChange(int row, int column, bool select, bool scroll) = 0;
    virtual void clearCurrentIndex() = 0;
    // Selects the range (ends of -1 stand for the last row or column) with
    // current inside it; notify asks for the menus to be brought up to date.
    virtual void setSelectionRange(const DataTableCellRange &range, const DataTableCell &current, bool notify) = 0;
    // setSelectionRange(range, the range's start cell, true).
    virtual void selectRange(const DataTableCellRange &range) = 0;
    virtual void clearSelection() = 0;

    // 10 for an invalid column, 5 for an invalid row.
    virtual int columnWidth(int column) const = 0;
    virtual int rowHeight(int row) const = 0;
    virtual QVector<int> allColumnWidths() const = 0;
    virtual QVector<int> allRowHeights() const = 0;
    // A valid section only.
    virtual void setColumnWidth(int column, int width) = 0;
    virtual void setRowHeight(int row, int height) = 0;
    // Every column (row) of the range gets one size, when both ends of the
    // range are valid; suspendUpdates holds the repaint meanwhile.
    virtual void setColumnWidthsInRange(const DataTableCellRange &range, int width, bool suspendUpdates) = 0;
    virtual void setRowHeightsInRange(const DataTableCellRange &range, int height, bool suspendUpdates) = 0;
    // Consecutive sections from the first on; true when nothing was applied.
    virtual bool setColumnWidths(const QVector<int> &widths, int firstColumn, bool suspendUpdates) = 0;
    virtual bool setRowHeights(const QVector<int> &heights, int firstRow, bool suspendUpdates) = 0;
    // The size a section takes when it has none of its own.
    virtual void setDefaultColumnWidth(int width) = 0;
    virtual void setDefaultRowHeight(int height) = 0;
    // Repainting held while several sizes change.
    virtual void setUpdatesSuspended(bool suspended) = 0;
};
