/*
 * Puts saved cells back into the sheet, either whole columns or status words alone. restoreColumns
 * takes a run of columns and restoreColumnsAt a list, and both hand each one to restoreColumn. If
 * the saved count does not match the target columns nothing is written, yet a requested signal is
 * still sent.
 */
#include "data/Worksheet.h"

#include <algorithm>

// Writing back what undo commands saved of the cells they change.

void Worksheet::restoreColumn(const DataColumnPtr &saved, int c, int startRow, bool restoreTypeAndInfo)
{
    if (!saved || !isValidColumn(c) || !m_columns.at(c))
        return;
    // The type comes back first, so that copyFrom below meets a column of the saved type.
    if (restoreTypeAndInfo) {
        (void)changeColumnTypeRaw(c, saved->type(), false);
        m_columns.at(c)->setColumnInfo(saved->info);
    }
    m_columns.at(c)->copyFrom(saved, startRow);
}

bool Worksheet::restoreColumns(const QVector<DataColumnPtr> &saved, int startRow, int firstColumn, int lastColumn,
                                BlockOptions options)
{
    if (saved.size() == lastColumn - firstColumn + 1) {
        for (int i = 0; i < saved.size(); ++i)
            restoreColumn(saved.at(i), firstColumn + i, startRow, options.testFlag(BlockOption::RestoreTypeAndInfo));
    }
    // The signal reaches to the sheet's last row, however few rows were saved.
    if (options.testFlag(BlockOption::EmitSignal))
        emit DWinDataModified(startRow, firstColumn, m_rowCount - 1, lastColumn);
    return false;
}

bool Worksheet::restoreColumnsAt(const QVector<DataColumnPtr> &saved, int startRow, const QVector<int> &columns,
                                  BlockOptions options)
{
    if (saved.size() == columns.size()) {
        for (int i = 0; i < saved.size(); ++i)
            restoreColumn(saved.at(i), columns.at(i), startRow, options.testFlag(BlockOption::RestoreTypeAndInfo));
    }
    // An empty list has no smallest or largest element to dereference, so it sends no signal.
    if (options.testFlag(BlockOption::EmitSignal) && !columns.isEmpty()) {
        int smallest = *std::min_element(columns.cbegin(), columns.cend());
        int largest = *std::max_element(columns.cbegin(), columns.cend());
        // The list may name columns outside the sheet, which restoreColumn skips; clamping keeps
        // the signalled range inside it.
        clampColumn(smallest);
        clampColumn(largest);
        emit DWinDataModified(startRow, smallest, m_rowCount - 1, largest);
    }
    return false;
}

// Brings back only the status words and leaves the values as they are.
bool Worksheet::restoreStatusWords(const QVector<QVector<qint16>> &saved, int startRow, int firstColumn,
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
