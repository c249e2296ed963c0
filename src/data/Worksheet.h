#pragma once

#include "data/AbstractDataColumn.h"
#include "data/ColumnDisplayFormat.h"
#include "data/ColumnSelectionInfo.h"
#include "data/DataTableCell.h"
#include "data/DataTableCellRange.h"
#include "data/SeriesParameters.h"

#include <QFlags>
#include <QObject>
#include <QString>
#include <QVector>

#include <functional>

class DataGridAccess;
class QUndoStack;

// Options of the raw changes and restores of a block of rows: ShiftUp, the
// rows below an emptied block move up into it; EmitSignal, the change is
// announced by DWinDataModified; RestoreTypeAndInfo, a restored column
// first takes its saved type and ColumnInfo.
enum class BlockOption : int { ShiftUp = 0x1, EmitSignal = 0x2, RestoreTypeAndInfo = 0x4 };
Q_DECLARE_FLAGS(BlockOptions, BlockOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(BlockOptions)

// One worksheet: rows times typed columns, every column holding exactly the
// sheet's row count, at least 2 (after any shrink) and at most 1000
// columns, at most 1,000,000 rows; with its undo stack and the curve-fit
// records of its columns. It needs no widget: a data window shows one in
// its grid, and a plot's private copy of its data can hold one alone.
//
// Everything that reads a worksheet goes through the queries here; the raw
// operations change it directly and are what undo commands and the
// recording-off paths of the edit operations call. Operations that can
// refuse answer true when they refused. Unless said otherwise a column
// index is not checked: callers test isValidColumn.
//
// Every change marks the sheet modified (modifiedMarked) before it changes
// anything, unless it refuses; the DWin* signals announce the changes to
// the grid and to whoever follows the data.
class Worksheet : public QObject
{
    Q_OBJECT
public:
    static constexpr int MinColumns = 2;
    static constexpr int MaxColumns = AbstractDataColumn::maxColumns;
    static constexpr int MaxRows = AbstractDataColumn::maxRows;
    static constexpr int RowBlock = 100;
    // firstFilledRow's answer when no row holds a value.
    static constexpr int NoFilledRow = 1000000;

    // Makes the columns of every sheet; tests replace it to make
    // allocations fail. The default is createColumn.
    using ColumnFactory = std::function<DataColumnPtr(int type, const ColumnInfo &info, int rows)>;
    // An empty factory restores the default.
    static void setColumnFactory(ColumnFactory factory);

    // A sheet of rows rows (clamped to 0..1,000,000) and no columns yet;
    // id is the key of its data window in the application's register.
    Worksheet(int id, int rows, QObject *parent = nullptr);
    // A sheet holding deep copies of source's columns; when a column could
    // not be copied, the copies made so far stay and isIncompleteCopy says so.
    Worksheet(int id, const Worksheet &source, QObject *parent = nullptr);
    bool isIncompleteCopy() const { return m_incompleteCopy; }
    ~Worksheet() override;

    // The rows a request for n more rows adds: whole blocks of 100.
    static int rowsForRequest(int n);

    int id() const { return m_id; }
    int rowCount() const { return m_rowCount; }
    int columnCount() const { return m_columnCount; }
    // The columns in column order; each holds rowCount() rows.
    const QVector<DataColumnPtr> &columnList() const { return m_columns; }
    DataColumnPtr column(int c) const { return m_columns.value(c); }

    QUndoStack *undoStack() const { return m_undoStack; }
    void clearUndoStack();
    // One undo step of several commands, named by a MiscStrings text; both
    // do nothing while undo recording is off.
    void beginUndoMacro(int textId);
    void endUndoMacro();

    // The grid the sheet is shown in (not owned); null while none is
    // attached, and then every grid step of the edits is skipped.
    DataGridAccess *grid() const { return m_grid; }
    void setGrid(DataGridAccess *grid) { m_grid = grid; }

    // Announces a change to the sheet's data (modifiedMarked).
    void markModified();
    // Announce changes made by others (the edit commands, a reader) to the
    // grid and to whoever follows the data.
    void announceDataChange(int startRow, int startColumn, int endRow, int endColumn);
    void announceHeaderChange(int firstColumn, int lastColumn);
    void announceMemoryError();
    // Refreshes the plots that draw from the sheet once control returns to
    // the event loop.
    void queueRefresh() const;

    // Bounds. Every clamp takes the smaller of the value and the upper bound,
    // then the larger of that and 0, so a sheet of 0 rows clamps to 0.
    bool isValidColumn(int c) const { return c >= 0 && c < m_columnCount; }
    bool isValidRow(int r) const { return r >= 0 && r < m_rowCount; }
    bool isValidCell(int r, int c) const { return isValidRow(r) && isValidColumn(c); }
    // Both corners are cells of the sheet and the start is not past the end.
    bool isValidRange(const DataTableCellRange &range) const
    {
        return isValidCell(range.startRow, range.startColumn) && isValidCell(range.endRow, range.endColumn)
            && range.startRow <= range.endRow && range.startColumn <= range.endColumn;
    }
    int clampColumn(int &c) const;
    int clampRow(int &r) const;
    void clampCell(int &r, int &c) const;
    void clampCell(DataTableCell &cell) const;
    DataTableCellRange &clampRange(DataTableCellRange &range) const;

    // Column queries.
    int columnType(int c) const;
    bool isTextColumn(int c) const;
    ColumnInfo *columnInfo(int c) const;
    QString columnName(int c) const;
    NumberFormat columnNumberFormat(int c) const;
    // False for an invalid column or row; else whether the row holds a
    // value that is not masked.
    bool isValidValue(int c, int r) const;
    // No row holds a value (true for an invalid column).
    bool isColumnEmpty(int c) const;
    // Over columns firstColumn..lastColumn, the first row of minRow..maxRow
    // (maxRow -1: the last row) that holds a value; NoFilledRow when none.
    int firstFilledRow(int minRow, int maxRow, int firstColumn, int lastColumn) const;
    int firstFilledRowInRange(const DataTableCellRange &range) const;
    // The last such row (validOnly: holding a valid, unmasked value); -1 when
    // none.
    int lastFilledRow(int minRow, int maxRow, int firstColumn, int lastColumn, bool validOnly) const;
    int lastFilledRowInRange(const DataTableCellRange &range, bool validOnly) const;
    // Appends the valid, unmasked values of the rows, in row order; rows and
    // column are clamped into the sheet.
    void collectValidValues(QVector<double> &out, int firstRow, int lastRow, int c) const;
    // The rows where both columns are valid and unmasked.
    void collectValidPairs(QVector<double> &outX, QVector<double> &outY, int firstRow, int lastRow, int cx,
                           int cy) const;
    // lastColumn -1: the last column; both clamped.
    QVector<ColumnSelectionInfo> columnSelectionInfos(int firstColumn, int lastColumn) const;

    // The grid's state. Without a grid the current cell is (0, 0) and the
    // selection is that cell.
    DataTableCell currentCell() const;
    DataTableCellRange selectionRange() const;
    bool hasMultiCellSelection() const;

    // Raw changes: applied at once, no undo.

    // Shrinking never goes below 2 columns; growing stops at 1000, and at
    // the first column that cannot be made (reported by DWinMemoryError).
    void setColumnCount(int n);
    // n new default columns at position at (clamped into 0..columnCount),
    // named by the letters of the next unused positions; stops at the limit
    // and at the first one that cannot be made. Answers how many it made.
    int insertColumnsRaw(int at, int n);
    // Refuses unless first..last are valid columns and at least 2 columns
    // remain.
    [[nodiscard]] bool deleteColumnsRaw(int first, int last);
    // At most 1,000,000; when a column cannot grow, every column keeps the
    // old count (reported by DWinMemoryError).
    void setRowCount(int n);
    // Empties rows firstRow..lastRow of the columns; with ShiftUp the rows
    // below move up into the gap (EmitSignal: announced). Refuses unless the
    // rows and columns are valid and in order.
    [[nodiscard]] bool clearRowRangeRaw(int firstRow, int lastRow, int firstColumn, int lastColumn,
                                        BlockOptions options);
    // Moves rows firstRow..lastRow of the columns count rows down and
    // empties the rows they left; a column without room below stops the walk.
    // Answers how many columns moved, counted from firstColumn.
    int shiftRowsDownRaw(int firstRow, int lastRow, int count, int firstColumn, int lastColumn, bool emitSignal);
    // Undo commands only: takes columns first..last out of the sheet (no
    // floor of 2) and answers them; puts such columns back at position at.
    // Both announce the change to the grid.
    QVector<DataColumnPtr> takeColumnsRaw(int first, int last);
    void putColumnsRaw(int at, const QVector<DataColumnPtr> &taken);
    // True for an invalid column or type, or when the conversion failed.
    [[nodiscard]] bool changeColumnTypeRaw(int c, int type, bool emitSignal);
    // The cell takes the value (text) and becomes valid and unmasked.
    void setCellValue(int r, int c, double x);
    // setCellValue of rows first .. first + count - 1 of column c at once,
    // marked modified once; nothing when a row lies outside the sheet.
    void setCellValues(int c, int first, int count, const double *values);
    void setCellText(int r, int c, const QString &text);
    // Cell writes of the edit commands and of their recording-off paths;
    // each does nothing (and answers false) for a cell outside the sheet.
    // The value (text) and the has-value bit; the masked bit stays. raw
    // puts a value back as it came out of the column (undo).
    bool writeCellValue(int r, int c, double x, bool hasValue, bool raw = false);
    bool writeCellText(int r, int c, const QString &text, bool hasValue);
    // Program writes: an emptied cell with its status cleared; a value or
    // text that makes the cell valid and unmasked; the masked bit alone.
    bool writeProgramClear(int r, int c);
    bool writeProgramValue(int r, int c, double x);
    bool writeProgramText(int r, int c, const QString &text);
    bool writeProgramMask(int r, int c, bool mask);
    // writeProgramValue of rows first .. first + count - 1 of column c at
    // once, but the rows whose skip byte is nonzero (skip may be null);
    // false, writing nothing, when a row lies outside the sheet.
    bool writeProgramValues(int c, int first, int count, const double *values, const quint8 *skip);
    // A column of the default type and attributes, unnamed, of rowCount()
    // rows; null when it cannot be made.
    DataColumnPtr makeDefaultColumn() const;

    // Replaces the column by one of newType holding its converted cells;
    // false when done or when the type is already newType, true when the new
    // column could not be made (the old one stays).
    [[nodiscard]] static bool convertColumn(DataColumnPtr &column, int newType);
    // Copies source into target from atRow on, converting between their
    // types; true when either column is missing or a copy between equal
    // types failed.
    [[nodiscard]] static bool copyColumnConverting(const DataColumnPtr &target, int atRow, const DataColumnPtr &source,
                                     int arg = 0);

    // The argument check of appending value columns: true, after a beep,
    // when values (when given) does not match names, skip (when given) does
    // not match values, or a value vector is shorter than the first one,
    // whose length is the row count of every new column.
    [[nodiscard]] static bool valueColumnsRefused(const QVector<QString> &names, const QVector<QVector<double>> &values,
                                    const QVector<QVector<bool>> &skip);

    // Apply operations: what the block commands' redo writes, and what
    // their wrappers do directly while recording is off.

    // The series down each column of the range (nothing unless the range is
    // inside the sheet).
    void applyFillSeries(const SeriesParameters &parameters, const DataTableCellRange &range);
    // Set, clear or invert the masked bit of every cell of the range
    // (clamped); values and the has-value bit are untouched.
    void applyMask(const DataTableCellRange &range);
    void applyUnmask(const DataTableCellRange &range);
    void applyInvertMask(const DataTableCellRange &range);
    // Row j of copy i goes to cell (start.row + i, start.column + j), status
    // word and all, after the source block (rows start.row.. of R rows,
    // columns start.column.. of C columns) was emptied. Nothing unless there
    // are C copies of R rows.
    void applyTranspose(const DataTableCell &start, int rowCount, int columnCount,
                        const QVector<DataColumnPtr> &source);
    // Row startRow + j of each listed column takes row permutation[j] of the
    // rows startRow.. as they were.
    void applyRowPermutation(const QVector<int> &permutation, int startRow, const QVector<int> &columns);
    // Column start.column + i takes the attributes of columns[i] and, when
    // the types are equal, its cells from start.row on. True, changing
    // nothing, when the columns do not fit.
    [[nodiscard]] bool applySliceColumns(const DataTableCell &start, const QVector<DataColumnPtr> &columns);

    // Display formats and sizes ---------------------------------------------

    // The grid's width of the column (height of the row); without a grid
    // the data-window defaults.
    int columnWidth(int c) const;
    int rowHeight(int r) const;
    // out reset to the record's defaults, then, for a valid column, filled
    // from the column.
    ColumnDisplayFormat &columnDisplayFormat(ColumnDisplayFormat &out, int c) const;
    // The record of the selected columns: the first column's values, with a
    // defined flag cleared wherever another column differs.
    void selectionDisplayFormat(ColumnDisplayFormat &out) const;
    // Whether applying the format converts the column's type.
    bool formatChangesType(const ColumnDisplayFormat &format, int c) const;
    // The masked attributes onto column c; true when a type conversion
    // failed (the other attributes are still applied).
    [[nodiscard]] bool applyDisplayFormatToColumn(const ColumnDisplayFormat &format, int c);
    // Each column of the range, then marks the sheet modified.
    [[nodiscard]] bool applyDisplayFormatToRange(const ColumnDisplayFormat &format, const DataTableCellRange &range);
    // The width that shows the column's title and cells; empty is cleared
    // when a cell was measured.
    int columnContentWidth(int c, bool &empty) const;
    // New default section sizes; columns (rows) keep the sizes they have.
    void setDefaultColumnWidth(int w);
    void setDefaultRowHeight(int h);

    // Saved state of undo commands -------------------------------------------

    // Writes a saved block back into columns firstColumn..lastColumn from
    // startRow on (nothing when the block has another column count); with
    // RestoreTypeAndInfo each column first takes the saved type and
    // ColumnInfo. With EmitSignal the rows from startRow down are
    // announced either way. Answers false.
    bool restoreColumns(const QVector<DataColumnPtr> &saved, int startRow, int firstColumn, int lastColumn,
                        BlockOptions options);
    // The same into the listed columns.
    bool restoreColumnsAt(const QVector<DataColumnPtr> &saved, int startRow, const QVector<int> &columns,
                          BlockOptions options);
    bool restoreStatusWords(const QVector<QVector<qint16>> &saved, int startRow, int firstColumn, int lastColumn,
                            bool emitSignal);

    // Curve-fit records of the columns.
    bool columnHasFitResults(int c) const;
    QVector<ColumnCurveFit> *columnFitResults(int c) const;
    // unusedOnly: the first fit of the kind (-1 any) without results; else
    // the fit of the kind. -1 when none.
    int findColumnFitResult(int c, int kind, bool unusedOnly) const;
    // removeItems first takes the fit's item off the plot that shows it.
    void removeColumnFitResult(int c, int index, bool removeItems);
    void clearColumnFitResults(int c, bool removeItems);
    // Every column that has fit results.
    void clearAllColumnFitResults(bool removeItems);
    int countColumnsWithFits() const;
    int countFitResults() const;

    // While true the edit operations apply their changes directly and record
    // no undo commands, and undo macros are not opened.
    bool undoRecordingOff = false;

signals:
    void modifiedMarked();
    void DWinBeginInsertRows(int first, int last);
    void DWinEndInsertRows();
    void DWinBeginInsertColumns(int first, int last);
    void DWinEndIsertColumns();
    void DWinBeginDeleteRows(int first, int last);
    void DWinEndDeleteRows();
    void DWinBeginDeleteColumns(int first, int last);
    void DWinEndDeleteColumns();
    void DWinDataModified(int startRow, int startColumn, int endRow, int endColumn);
    void DWinColumnHeaderModified(int startColumn, int endColumn);
    void DWinMemoryError();
    // Declared for the grid model; nothing emits them.
    void DWinBeginResetDTModel();
    void DWinEndResetDTModel();

private:
    // Makes up to n default columns named from firstName on; fewer when one
    // cannot be made.
    QVector<DataColumnPtr> makeNamedColumns(int n, int firstName) const;
    // Puts the columns in at position at, announced to the grid; false when
    // memory ran out, which leaves the sheet as it was.
    bool spliceColumns(int at, const QVector<DataColumnPtr> &added);
    // One entry of restoreColumns: the saved column into column c.
    void restoreColumn(const DataColumnPtr &saved, int c, int startRow, bool restoreTypeAndInfo);

    qint32 m_id = 0;
    bool m_incompleteCopy = false;
    qint32 m_rowCount = 0;
    qint32 m_columnCount = 0;
    QVector<DataColumnPtr> m_columns;
    QUndoStack *m_undoStack = nullptr;
    DataGridAccess *m_grid = nullptr;
};
