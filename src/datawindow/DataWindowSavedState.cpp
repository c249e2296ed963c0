#include "datawindow/DataWindow.h"
#include "datawindow/DataWindowCommands.h"

#include <algorithm>

// Saved blocks: what undo commands keep of the cells they change.

SavedColumns gatherColumns(const DataWindow *window, int firstRow, int lastRow, int firstColumn, int lastColumn)
{
    SavedColumns saved;
    if (lastColumn < firstColumn)
        return saved;
    saved.reserve(lastColumn - firstColumn + 1);
    for (int c = firstColumn; c <= lastColumn; ++c) {
        const DataColumnPtr col = window->column(c);
        saved.append(col ? col->copyRange(firstRow, lastRow - firstRow + 1) : DataColumnPtr());
    }
    return saved;
}

SavedColumns gatherColumnsAt(const DataWindow *window, int startRow, int count, const QVector<int> &columns)
{
    SavedColumns saved;
    saved.reserve(columns.size());
    for (int c : columns) {
        const DataColumnPtr col = window->column(c);
        saved.append(col ? col->copyRange(startRow, count) : DataColumnPtr());
    }
    return saved;
}

SavedStatusWords gatherStatusWords(const DataWindow *window, const DataTableCellRange &range)
{
    SavedStatusWords saved;
    for (int c = range.startColumn; c <= range.endColumn; ++c) {
        const DataColumnPtr col = window->column(c);
        saved.append(col ? col->statusWordsRange(range.startRow, range.endRow - range.startRow + 1)
                         : QVector<qint16>());
    }
    return saved;
}

void DataWindow::restoreColumn(const DataColumnPtr &saved, int c, int startRow, bool restoreTypeAndInfo)
{
    if (!saved || !isValidColumn(c) || !m_columns.at(c))
        return;
    if (restoreTypeAndInfo) {
        changeColumnTypeRaw(c, saved->type(), false);
        m_columns.at(c)->setColumnInfo(saved->info);
    }
    m_columns.at(c)->copyFrom(saved, startRow);
}

bool DataWindow::restoreColumns(const QVector<DataColumnPtr> &saved, int startRow, int firstColumn, int lastColumn,
                                bool emitSignal, bool restoreTypeAndInfo)
{
    if (saved.size() == lastColumn - firstColumn + 1) {
        for (int i = 0; i < saved.size(); ++i)
            restoreColumn(saved.at(i), firstColumn + i, startRow, restoreTypeAndInfo);
    }
    if (emitSignal)
        emit DWinDataModified(startRow, firstColumn, m_rowCount - 1, lastColumn);
    return false;
}

bool DataWindow::restoreColumnsAt(const QVector<DataColumnPtr> &saved, int startRow, const QVector<int> &columns,
                                  bool emitSignal, bool restoreTypeAndInfo)
{
    if (saved.size() == columns.size()) {
        for (int i = 0; i < saved.size(); ++i)
            restoreColumn(saved.at(i), columns.at(i), startRow, restoreTypeAndInfo);
    }
    if (emitSignal && !columns.isEmpty()) {
        int smallest = *std::min_element(columns.cbegin(), columns.cend());
        int largest = *std::max_element(columns.cbegin(), columns.cend());
        clampColumn(smallest);
        clampColumn(largest);
        emit DWinDataModified(startRow, smallest, m_rowCount - 1, largest);
    }
    return false;
}

bool DataWindow::restoreStatusWords(const QVector<QVector<qint16>> &saved, int startRow, int firstColumn,
                                    int lastColumn, bool emitSignal)
{
    if (saved.size() == lastColumn - firstColumn + 1) {
        for (int i = 0; i < saved.size(); ++i) {
            const int c = firstColumn + i;
            if (isValidColumn(c) && m_columns.at(c))
                m_columns.at(c)->setStatusWords(saved.at(i), startRow);
        }
    }
    if (emitSignal)
        emit DWinDataModified(startRow, firstColumn, m_rowCount - 1, lastColumn);
    return false;
}
