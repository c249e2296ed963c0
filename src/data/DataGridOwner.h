#pragma once

#include "data/DataTableCell.h"
#include "data/DataTableCellRange.h"

#include <QString>
#include <QVector>

class Worksheet;

// The document a grid shows and edits: its worksheet, read directly, and
// the recorded edits the grid asks of it (each an undo step, or a direct
// change while the sheet records no undo). The data window implements it;
// the grid never reaches the window's own widgets through it.
class DataGridOwner
{
public:
    virtual ~DataGridOwner();

    virtual Worksheet *worksheet() const = 0;

    // Typing into a cell or a column title.
    virtual void pushCellDataChange(int row, int column, double value, bool hasValue) = 0;
    virtual void pushCellStringChange(int row, int column, const QString &text, bool hasValue) = 0;
    virtual void pushColumnNameChange(int column, const QString &title) = 0;
    // Moving the current cell inside an undo step.
    virtual void pushSetCurrentCell(const DataTableCell &cell, bool select, bool scroll) = 0;
    virtual void pushClearCurrentCell(const DataTableCell &cell, bool select, bool scroll) = 0;
    // Growth past the last row or column; the answers are those of the data
    // window's growth operations (0 done; 2, 3 or 4 after their message).
    virtual int appendColumns(int n) = 0;
    virtual int appendRows(int n) = 0;
    // The selected cells emptied in place.
    virtual void clearData() = 0;
    // A section dragged to a new size.
    virtual void pushSelectionColumnWidthChange(int width, const QVector<int> &oldWidths,
                                                const DataTableCellRange &range, const DataTableCell &cell) = 0;
    virtual void pushSingleColumnWidthChange(int column, int oldWidth, int newWidth, const DataTableCellRange &range,
                                             const DataTableCell &cell) = 0;
    virtual void pushSingleRowHeightChange(int row, int oldHeight, int newHeight, const DataTableCellRange &range,
                                           const DataTableCell &cell) = 0;
    virtual void pushSelectionRowHeightChange(int height, const QVector<int> &oldHeights,
                                              const DataTableCellRange &range, const DataTableCell &cell) = 0;
};
