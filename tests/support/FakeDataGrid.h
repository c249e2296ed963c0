/*
 * Plays the grid of a worksheet in memory, attached on construction and detached on destruction. A
 * command that changes the cell, the selection or a section size first writes its arguments as
 * given to calls, then stores a result clamped to or checked against the worksheet's present size.
 * The readers and the two setters of default sizes leave no entry in calls. writeState turns the
 * outcome into bytes that a test can compare.
 */
#pragma once

#include "data/DataGridAccess.h"
#include "datawindow/DataWindow.h"

#include <QDataStream>
#include <QMap>
#include <QPointer>
#include <QStringList>

#include <algorithm>

// A grid of a data window for tests: keeps the current cell, the selection
// and the section sizes the window's commands set, as the real grid would,
// and logs every call. Sizes without one of their own take the defaults.
class FakeDataGrid : public DataGridAccess
{
public:
    explicit FakeDataGrid(DataWindow *window) : m_window(window) { m_window->worksheet()->setGrid(this); }
    ~FakeDataGrid() override
    {
        // The window may be destroyed before the grid; the QPointer is then null and there is no
        // worksheet left to detach from.
        if (m_window)
            m_window->worksheet()->setGrid(nullptr);
    }
    FakeDataGrid(const FakeDataGrid &) = delete;
    FakeDataGrid &operator=(const FakeDataGrid &) = delete;

    DataTableCell currentCell() const override { return m_hasCurrent ? m_current : DataTableCell(); }
    DataTableCellRange selectionRange() const override
    {
        // A missing or one-cell selection is reported as the current cell, not as stored. After
        // selecting cell (2, 1) and moving to (4, 0) with select false, the range is the cell (4,
        // 0); a stored range of several cells would stay.
        if (!m_hasSelection || m_selection.isSingleCell())
            return DataTableCellRange::fromCell(currentCell());
        return m_selection;
    }
    void setCurrentCell(const DataTableCell &cell, bool select, bool scroll) override
    {
        // The log holds the cell asked for, before clamping, with the flags as 0 or 1.
        log(QStringLiteral("setCurrentCell %1 %2 %3 %4").arg(cell.row).arg(cell.column).arg(select).arg(scroll));
        DataTableCell c = cell;
        m_window->worksheet()->clampCell(c);
        m_current = c;
        m_hasCurrent = true;
        if (select) {
            m_selection = DataTableCellRange::fromCell(c);
            m_hasSelection = true;
        }
    }
    void receiveCurrentIndexChange(int row, int column, bool select, bool scroll) override
    {
        // Appears in calls as a setCurrentCell entry, with none under its own name.
        setCurrentCell(DataTableCell(row, column), select, scroll);
    }
    void clearCurrentIndex() override
    {
        log(QStringLiteral("clearCurrentIndex"));
        // Only the flag goes: the selection stays, and m_current keeps its old value unseen until
        // a cell is set again.
        m_hasCurrent = false;
    }
    void setSelectionRange(const DataTableCellRange &range, const DataTableCell &current, bool notify) override
    {
        log(QStringLiteral("setSelectionRange %1 %2 %3 %4 %5 %6 %7")
                .arg(range.startRow)
                .arg(range.startColumn)
                .arg(range.endRow)
                .arg(range.endColumn)
                .arg(current.row)
                .arg(current.column)
                .arg(notify));
        if (notify)
            ++notifications;
        DataTableCellRange r = range;
        // An end of -1 stands for the last row or column and must be resolved before clampRange
        // sees it. With 10 rows, a range from row 3 to -1 becomes 3 to 9.
        if (r.endRow == -1)
            r.endRow = m_window->worksheet()->rowCount() - 1;
        if (r.endColumn == -1)
            r.endColumn = m_window->worksheet()->columnCount() - 1;
        m_window->worksheet()->clampRange(r);
        m_selection = r;
        m_hasSelection = true;
        // The current cell is pulled into the range: for rows 3 to 9, a current row of 1 becomes 3
        // and one of 12 becomes 9.
        m_current.row = qBound(r.startRow, current.row, r.endRow);
        m_current.column = qBound(r.startColumn, current.column, r.endColumn);
        m_hasCurrent = true;
    }
    void selectRange(const DataTableCellRange &range) override
    {
        // Makes the range's start the current cell and counts as a notification.
        setSelectionRange(range, range.startCell(), true);
    }
    void clearSelection() override
    {
        log(QStringLiteral("clearSelection"));
        m_hasSelection = false;
    }

    int columnWidth(int column) const override
    {
        // A column outside the worksheet gets this fixed width whatever defaultWidth is.
        if (!m_window->worksheet()->isValidColumn(column))
            return 10;
        // The default is looked up at each read, so a changed defaultWidth shows at once in the
        // columns without a width of their own.
        return m_widths.value(column, defaultWidth);
    }
    int rowHeight(int row) const override
    {
        if (!m_window->worksheet()->isValidRow(row))
            return 5;
        return m_heights.value(row, defaultHeight);
    }
    QVector<int> allColumnWidths() const override
    {
        QVector<int> w;
        for (int c = 0; c < m_window->worksheet()->columnCount(); ++c)
            w.append(columnWidth(c));
        return w;
    }
    QVector<int> allRowHeights() const override
    {
        QVector<int> h;
        for (int r = 0; r < m_window->worksheet()->rowCount(); ++r)
            h.append(rowHeight(r));
        return h;
    }
    void setColumnWidth(int column, int width) override
    {
        log(QStringLiteral("setColumnWidth %1 %2").arg(column).arg(width));
        // An invalid column leaves the widths alone, though the call is already logged.
        if (m_window->worksheet()->isValidColumn(column))
            m_widths[column] = width;
    }
    void setRowHeight(int row, int height) override
    {
        log(QStringLiteral("setRowHeight %1 %2").arg(row).arg(height));
        if (m_window->worksheet()->isValidRow(row))
            m_heights[row] = height;
    }
    void setColumnWidthsInRange(const DataTableCellRange &range, int width, bool suspendUpdates) override
    {
        log(QStringLiteral("setColumnWidthsInRange %1 %2 %3 %4").arg(range.startColumn).arg(range.endColumn)
                .arg(width).arg(suspendUpdates));
        const Worksheet &sheet = *m_window->worksheet();
        // Both ends must be valid or no width changes; unlike setSelectionRange, nothing is
        // clamped and -1 is not resolved.
        if (!sheet.isValidColumn(range.startColumn) || !sheet.isValidColumn(range.endColumn))
            return;
        for (int c = range.startColumn; c <= range.endColumn; ++c)
            m_widths[c] = width;
    }
    void setRowHeightsInRange(const DataTableCellRange &range, int height, bool suspendUpdates) override
    {
        log(QStringLiteral("setRowHeightsInRange %1 %2 %3 %4").arg(range.startRow).arg(range.endRow).arg(height)
                .arg(suspendUpdates));
        if (!m_window->worksheet()->isValidRow(range.startRow) || !m_window->worksheet()->isValidRow(range.endRow))
            return;
        for (int r = range.startRow; r <= range.endRow; ++r)
            m_heights[r] = height;
    }
    bool setColumnWidths(const QVector<int> &widths, int firstColumn, bool suspendUpdates) override
    {
        log(QStringLiteral("setColumnWidths %1 %2 %3").arg(widths.size()).arg(firstColumn).arg(suspendUpdates));
        // True means that the first column was invalid and nothing was set; false means that the
        // widths were taken.
        if (!m_window->worksheet()->isValidColumn(firstColumn))
            return true;
        // Widths past the last column are dropped without changing the result: with 4 columns,
        // five widths from column 2 set columns 2 and 3 and still return false.
        for (int i = 0; i < widths.size() && m_window->worksheet()->isValidColumn(firstColumn + i); ++i)
            m_widths[firstColumn + i] = widths.at(i);
        return false;
    }
    bool setRowHeights(const QVector<int> &heights, int firstRow, bool suspendUpdates) override
    {
        log(QStringLiteral("setRowHeights %1 %2 %3").arg(heights.size()).arg(firstRow).arg(suspendUpdates));
        if (!m_window->worksheet()->isValidRow(firstRow))
            return true;
        // Surplus heights are dropped here in the same way.
        for (int i = 0; i < heights.size() && m_window->worksheet()->isValidRow(firstRow + i); ++i)
            m_heights[firstRow + i] = heights.at(i);
        return false;
    }
    void setDefaultColumnWidth(int width) override { defaultWidth = width; }
    void setDefaultRowHeight(int height) override { defaultHeight = height; }
    void setUpdatesSuspended(bool suspended) override
    {
        log(QStringLiteral("setUpdatesSuspended %1").arg(suspended));
    }

    // The grid's state as bytes: current cell, selection, every width and
    // height of the window's sections. This grid does not follow the
    // window's rows and columns as they go: a real one never holds a cell
    // outside the table, so the cells are written clamped into the window.
    void writeState(QDataStream &out) const
    {
        // Clamping works on copies, so writing the state does not change the grid. The calls and
        // the notification count are left out, so two different runs of commands that end alike
        // give equal bytes.
        DataTableCell cell = currentCell();
        DataTableCellRange range = selectionRange();
        m_window->worksheet()->clampCell(cell);
        m_window->worksheet()->clampRange(range);
        out << m_hasCurrent << cell.row << cell.column << range.startRow << range.startColumn << range.endRow
            << range.endColumn << allColumnWidths() << allRowHeights();
    }

    void log(const QString &call) { calls.append(call); }

    int defaultWidth = 90;
    int defaultHeight = 20;
    // Counts the setSelectionRange calls with notify set, those made through selectRange included.
    int notifications = 0;
    QStringList calls;

private:
    QPointer<DataWindow> m_window;
    // Starts true with a default-constructed m_current, so before the first command currentCell
    // gives the same value as with no current cell; only the flag in writeState differs.
    bool m_hasCurrent = true;
    bool m_hasSelection = false;
    DataTableCell m_current;
    DataTableCellRange m_selection;
    // Holds just the columns given a width. Entries stay when the worksheet shrinks, so a column
    // that comes back has its old width.
    QMap<int, int> m_widths;
    QMap<int, int> m_heights;
};
