#pragma once

#include "data/AbstractDataColumn.h"
#include "data/ColumnInfo.h"
#include "data/DataTableCell.h"
#include "data/DataTableCellRange.h"
#include "data/NumberFormat.h"
#include "datawindow/ChunkedLog.h"
#include "data/ColumnDisplayFormat.h"
#include "data/SeriesParameters.h"
#include "data/Worksheet.h"

#include <QString>
#include <QUndoCommand>
#include <QVector>

// The undo commands of a data window. Each is built by one push wrapper of
// DataWindow, captures at construction everything its undo needs, and makes
// its change in its first redo (QUndoStack::push runs it). No command
// reports failure: a restore that no longer fits the window is skipped.
// A command never outlives its window: the window owns the stack that owns
// the commands.

// Saved block: copies of columns holding only the saved rows.
using SavedColumns = QVector<DataColumnPtr>;
// One vector of status words per column of a range.
using SavedStatusWords = QVector<QVector<qint16>>;

// Copies of rows firstRow..lastRow of the columns firstColumn..lastColumn
// (none when lastColumn < firstColumn).
SavedColumns gatherColumns(const Worksheet *sheet, int firstRow, int lastRow, int firstColumn, int lastColumn);
// Copies of count rows from startRow of the listed columns, in list order.
SavedColumns gatherColumnsAt(const Worksheet *sheet, int startRow, int count, const QVector<int> &columns);
SavedStatusWords gatherStatusWords(const Worksheet *sheet, const DataTableCellRange &range);
// As gatherColumns, but a column whose rows are all blank (no status bits,
// zero or null content: what an emptied or a new row holds) is saved as a
// null entry, so that emptying its rows gives them back exactly.
SavedColumns gatherUsedRows(const Worksheet *sheet, int firstRow, int lastRow, int firstColumn, int lastColumn);
// Whether rows first..last of the column are blank in that sense.
bool rowsAreBlank(const AbstractDataColumn &column, int first, int last);

// The base of every command: the sheet it changes (not owned).
class DataWindowCommand : public QUndoCommand
{
public:
    Worksheet *sheet() const { return m_sheet; }

protected:
    // text: a MiscStrings number, or -1 for a command without a text of its
    // own (pushed inside a macro).
    DataWindowCommand(Worksheet *sheet, int textId);

    // The grid steps shared by the commands; nothing without a grid.
    void select(const DataTableCellRange &range, const DataTableCell &cell) const;
    void markModified() const;
    void dataSignal(int startRow, int startColumn, int endRow, int endColumn) const;
    void headerSignal(int firstColumn, int lastColumn) const;
    void queueRefresh() const;

    Worksheet *m_sheet;
};

// Notification brackets -----------------------------------------------------
// A macro opens with the "Restored" member and closes with the "Modified"
// one, so each announcement follows all the changes it covers in both
// directions.

class DWin_DataModified : public DataWindowCommand
{
public:
    DWin_DataModified(Worksheet *sheet, int startRow, int startColumn, int endRow, int endColumn);
    void undo() override {}
    void redo() override;

private:
    DataTableCellRange m_range;
};

class DWin_DataRestored : public DataWindowCommand
{
public:
    DWin_DataRestored(Worksheet *sheet, int startRow, int startColumn, int endRow, int endColumn);
    void undo() override;
    void redo() override {}

private:
    DataTableCellRange m_range;
};

class DWin_HeaderModified : public DataWindowCommand
{
public:
    DWin_HeaderModified(Worksheet *sheet, int firstColumn, int lastColumn);
    void undo() override {}
    void redo() override;

private:
    int m_firstColumn;
    int m_lastColumn;
};

class DWin_HeaderRestored : public DataWindowCommand
{
public:
    DWin_HeaderRestored(Worksheet *sheet, int firstColumn, int lastColumn);
    void undo() override;
    void redo() override {}

private:
    int m_firstColumn;
    int m_lastColumn;
};

class DWin_AutoRefresh : public DataWindowCommand
{
public:
    explicit DWin_AutoRefresh(Worksheet *sheet);
    void undo() override {}
    void redo() override;
};

class DWin_AutoRefreshUndo : public DataWindowCommand
{
public:
    explicit DWin_AutoRefreshUndo(Worksheet *sheet);
    void undo() override;
    void redo() override {}
};

// Selection and current cell ------------------------------------------------

class DWin_SetCurrentCell : public DataWindowCommand
{
public:
    DWin_SetCurrentCell(Worksheet *sheet, const DataTableCell &cell, bool select, bool scroll);
    void undo() override;
    void redo() override;

private:
    DataTableCell m_cell;
    bool m_select;
    bool m_scroll;
};

class DWin_ClearCurrentCell : public DataWindowCommand
{
public:
    // cell: the cell that was current.
    DWin_ClearCurrentCell(Worksheet *sheet, const DataTableCell &cell, bool select, bool scroll);
    void undo() override;
    void redo() override;

private:
    DataTableCell m_cell;
    bool m_select;
    bool m_scroll;
};

class DWin_SetSelectionRange : public DataWindowCommand
{
public:
    // notify false keeps the first redo quiet; every later redo announces.
    DWin_SetSelectionRange(Worksheet *sheet, const DataTableCellRange &range, const DataTableCell &cell,
                           bool notify);
    void undo() override;
    void redo() override;

private:
    DataTableCellRange m_range;
    DataTableCell m_cell;
    bool m_notify;
};

class DWin_SaveSelectionRange : public DataWindowCommand
{
public:
    DWin_SaveSelectionRange(Worksheet *sheet, const DataTableCellRange &range, const DataTableCell &cell);
    void undo() override;
    void redo() override {}

private:
    DataTableCellRange m_range;
    DataTableCell m_cell;
};

class DWin_ClearSelection : public DataWindowCommand
{
public:
    // range and cell: the selection being cleared.
    DWin_ClearSelection(Worksheet *sheet, const DataTableCellRange &range, const DataTableCell &cell);
    void undo() override;
    void redo() override;

private:
    DataTableCellRange m_range;
    DataTableCell m_cell;
};

// Cell edits (typing into the grid) -----------------------------------------

class DWin_CellDataChange : public DataWindowCommand
{
public:
    DWin_CellDataChange(Worksheet *sheet, int row, int column, double newValue, bool newHasValue);
    void undo() override;
    void redo() override;

private:
    void apply(double value, bool hasValue, bool forward) const;

    int m_row;
    int m_column;
    double m_newValue;
    bool m_newHasValue;
    double m_oldValue = 0;
    bool m_oldHasValue = false;
    DataTableCellRange m_savedSelection;
};

class DWin_CellStringChange : public DataWindowCommand
{
public:
    DWin_CellStringChange(Worksheet *sheet, int row, int column, const QString &newText, bool newHasValue);
    void undo() override;
    void redo() override;

private:
    void apply(const QString &text, bool hasValue, bool forward) const;

    int m_row;
    int m_column;
    QString m_newText;
    bool m_newHasValue;
    QString m_oldText;
    bool m_oldHasValue = false;
    DataTableCellRange m_savedSelection;
};

// Program writes ------------------------------------------------------------
// A formula or macro program writing cells, one command per run of writes of
// one kind inside the program's macro: consecutive writes merge by appending
// their records. None selects, marks the window modified, signals or
// refreshes: the macro's brackets do that. Redo walks the records first to
// last, undo last to first, so several writes to one cell undo to the value
// before the first. A cell outside the window is neither recorded nor
// written.

// A cell and its status bits 0 and 1 at the moment of the write, in 32 bits:
// the million records of a formula run over a whole column stay small.
class PgmCellRef
{
public:
    PgmCellRef() = default;
    PgmCellRef(int row, int column, quint16 status)
        : m_bits(quint32(row) | (quint32(column) << 20) | (quint32(status & 3u) << 30))
    {
    }
    int row() const { return int(m_bits & 0xFFFFFu); }
    int column() const { return int((m_bits >> 20) & 0x3FFu); }
    bool hadValue() const { return m_bits & (1u << 30); }
    bool wasMasked() const { return m_bits & (1u << 31); }
    // Bits 0 and 1 of the status word as they were.
    quint16 oldBits() const { return quint16(m_bits >> 30); }

private:
    quint32 m_bits = 0;
};
static_assert(AbstractDataColumn::maxRows <= (1 << 20), "a row index must fit in 20 bits");
static_assert(AbstractDataColumn::maxColumns <= (1 << 10), "a column index must fit in 10 bits");

struct PgmClearedCell
{
    PgmCellRef cell;
    bool isText = false;
    double oldValue = 0;
    QString oldText;
};

// Packed to 20 bytes; the members are only ever copied, never referenced.
#pragma pack(push, 4)
struct PgmWrittenValue
{
    PgmCellRef cell;
    double oldValue = 0;
    double newValue = 0;
};
#pragma pack(pop)
static_assert(sizeof(PgmWrittenValue) == 20, "a written value record takes 20 bytes");

struct PgmWrittenText
{
    PgmCellRef cell;
    QString oldText;
    QString newText;
};

struct PgmWrittenMask
{
    PgmCellRef cell;
    bool newMask = false;
};

// The values of one column over a block of rows, for writes that a program
// makes a block at a time.
struct PgmColumnValues
{
    int column = 0;
    const double *values = nullptr;   // one per row of the block
    const quint8 *skip = nullptr;     // nonzero: the row is not written; null: every row is
};

enum DataWindowCommandId {
    FormatChangeId = 1,
    ColumnWidthChangeId = 2,
    PgmClearCellId = 3,
    PgmSetDataValueId = 4,
    PgmSetStringValueId = 5,
    PgmSetMaskBitId = 6
};

template <typename Record, int Id>
class DWin_PgmWrite : public DataWindowCommand
{
public:
    int id() const override { return Id; }
    bool mergeWith(const QUndoCommand *other) override
    {
        if (other->id() != Id)
            return false;
        auto *o = static_cast<DWin_PgmWrite *>(const_cast<QUndoCommand *>(other));
        m_records.appendAll(std::move(o->m_records));
        return true;
    }
    const ChunkedLog<Record> &records() const { return m_records; }

protected:
    explicit DWin_PgmWrite(Worksheet *sheet) : DataWindowCommand(sheet, -1) {}
    // The column of a record, or null when the cell is outside the window.
    AbstractDataColumn *columnAt(int row, int column) const;

    ChunkedLog<Record> m_records;
};

class DWin_PgmClearCell : public DWin_PgmWrite<PgmClearedCell, PgmClearCellId>
{
public:
    DWin_PgmClearCell(Worksheet *sheet, int row, int column);
    void undo() override;
    void redo() override;
};

class DWin_PgmSetDataValue : public DWin_PgmWrite<PgmWrittenValue, PgmSetDataValueId>
{
public:
    DWin_PgmSetDataValue(Worksheet *sheet, int row, int column, double value);
    void undo() override;
    void redo() override;

    // The command of the sheet that a pushed value write would merge into:
    // the last one of the stack's open macro, when no inner macro is open;
    // null otherwise.
    static DWin_PgmSetDataValue *openWrite(QUndoStack *stack, const Worksheet *sheet);
    // What pushing one more value write and merging it into this command
    // does, without a command of its own: records the cell, then writes it.
    void appendWrite(int row, int column, double value);
    // appendWrite for rows firstRow .. firstRow + count - 1 (count at most
    // ColumnValueReader::Block) of distinct columns, row by row and the
    // columns in order: the same records, the cells read and written a
    // block at a time.
    void appendWrites(int firstRow, int count, const PgmColumnValues *columns, int columnCount);

private:
    // The record of a write; false when the cell is outside the sheet.
    bool capture(int row, int column, double value, PgmWrittenValue &record) const;
};

class DWin_PgmSetStringValue : public DWin_PgmWrite<PgmWrittenText, PgmSetStringValueId>
{
public:
    DWin_PgmSetStringValue(Worksheet *sheet, int row, int column, const QString &text);
    void undo() override;
    void redo() override;
};

class DWin_PgmSetMaskBit : public DWin_PgmWrite<PgmWrittenMask, PgmSetMaskBitId>
{
public:
    DWin_PgmSetMaskBit(Worksheet *sheet, int row, int column, bool mask);
    void undo() override;
    void redo() override;

    // As DWin_PgmSetDataValue's: the mask write of the sheet open at the end
    // of the stack's open macro, and one more write recorded into it and
    // made, so that a run of mask writes is one command.
    static DWin_PgmSetMaskBit *openWrite(QUndoStack *stack, const Worksheet *sheet);
    void appendWrite(int row, int column, bool mask);

private:
    bool capture(int row, int column, bool mask, PgmWrittenMask &record) const;
};

// Column attributes ---------------------------------------------------------

class DWin_ColumnNameChange : public DataWindowCommand
{
public:
    DWin_ColumnNameChange(Worksheet *sheet, int column, const QString &newTitle);
    void undo() override;
    void redo() override;

private:
    int m_column;
    QString m_newTitle;
    QString m_oldTitle;
};

class DWin_SetColumnName : public DataWindowCommand
{
public:
    DWin_SetColumnName(Worksheet *sheet, int column, const QString &newName, const QString &oldName);
    void undo() override;
    void redo() override;

private:
    int m_column;
    QString m_newName;
    QString m_oldName;
};

class DWin_SetColumnInfo : public DataWindowCommand
{
public:
    DWin_SetColumnInfo(Worksheet *sheet, int column, const ColumnInfo &newInfo, const ColumnInfo &oldInfo);
    void undo() override;
    void redo() override;

private:
    int m_column;
    ColumnInfo m_newInfo;
    ColumnInfo m_oldInfo;
};

class DWin_SetColumnNumberFormat : public DataWindowCommand
{
public:
    DWin_SetColumnNumberFormat(Worksheet *sheet, int column, const NumberFormat &newFormat,
                               const NumberFormat &oldFormat);
    void undo() override;
    void redo() override;

private:
    int m_column;
    NumberFormat m_newFormat;
    NumberFormat m_oldFormat;
};

class DWin_ChangeColumnDataType : public DataWindowCommand
{
public:
    DWin_ChangeColumnDataType(Worksheet *sheet, int column, int newType, bool emitSignal);
    void undo() override;
    void redo() override;

private:
    int m_column;
    int m_newType;
    bool m_emit;
    SavedColumns m_saved;
};

class DWin_FormatChange : public DataWindowCommand
{
public:
    // What undo needs of one column of the range.
    struct ColumnRecord
    {
        bool typeChanged = false;
        // A whole copy of the column, only when its type changes.
        DataColumnPtr savedColumn;
        // The column's display settings before the change, masked with the
        // attributes the change touches.
        ColumnDisplayFormat oldFormat;
        // The attributes as they were: the record's mapping cannot carry a
        // semi-bold weight or a fractional point size back.
        ColumnInfo oldInfo;
    };

    DWin_FormatChange(Worksheet *sheet, const ColumnDisplayFormat &newFormat, const DataTableCellRange &range,
                      const DataTableCell &cell);
    void undo() override;
    void redo() override;
    int id() const override { return FormatChangeId; }
    // Point-size steps of the same columns merge into one.
    bool mergeWith(const QUndoCommand *other) override;

    const ColumnDisplayFormat &newFormat() const { return m_newFormat; }
    bool anyTypeChanged() const { return m_anyTypeChanged; }

private:
    void announce() const;

    ColumnDisplayFormat m_newFormat;
    DataTableCellRange m_range;
    DataTableCell m_cell;
    bool m_anyTypeChanged = false;
    QVector<ColumnRecord> m_records;
};

// Widths and heights --------------------------------------------------------

class DWin_ColumnWidthChange : public DataWindowCommand
{
public:
    DWin_ColumnWidthChange(Worksheet *sheet, int width, const DataTableCellRange &range,
                           const DataTableCell &cell);
    void undo() override;
    void redo() override;
    int id() const override { return ColumnWidthChangeId; }
    // A drag over the same columns merges: the newest width, the first
    // old widths.
    bool mergeWith(const QUndoCommand *other) override;

    int width() const { return m_width; }
    const QVector<int> &oldWidths() const { return m_oldWidths; }

protected:
    // For the selection form: old widths given, range not clamped.
    DWin_ColumnWidthChange(Worksheet *sheet, int width, const QVector<int> &oldWidths,
                           const DataTableCellRange &range, const DataTableCell &cell);

    int m_width;
    DataTableCellRange m_range;
    DataTableCell m_cell;
    QVector<int> m_oldWidths;
};

class DWin_SelectionColumnWidthChange : public DWin_ColumnWidthChange
{
public:
    DWin_SelectionColumnWidthChange(Worksheet *sheet, int width, const QVector<int> &oldWidths,
                                    const DataTableCellRange &range, const DataTableCell &cell);
    // Not merged.
    int id() const override { return -1; }
    bool mergeWith(const QUndoCommand *) override { return false; }
};

class DWin_AdjustColumnWidth : public DataWindowCommand
{
public:
    DWin_AdjustColumnWidth(Worksheet *sheet, const QVector<int> &oldWidths, const QVector<int> &newWidths,
                           int firstColumn);
    void undo() override;
    void redo() override;

private:
    QVector<int> m_oldWidths;
    QVector<int> m_newWidths;
    int m_firstColumn;
};

class DWin_SingleColumnWidthChange : public DataWindowCommand
{
public:
    DWin_SingleColumnWidthChange(Worksheet *sheet, int column, int oldWidth, int newWidth,
                                 const DataTableCellRange &range, const DataTableCell &cell);
    void undo() override;
    void redo() override;

private:
    int m_column;
    int m_oldWidth;
    int m_newWidth;
    DataTableCellRange m_range;
    DataTableCell m_cell;
};

class DWin_SingleRowHeightChange : public DataWindowCommand
{
public:
    DWin_SingleRowHeightChange(Worksheet *sheet, int row, int oldHeight, int newHeight,
                               const DataTableCellRange &range, const DataTableCell &cell);
    void undo() override;
    void redo() override;

private:
    int m_row;
    int m_oldHeight;
    int m_newHeight;
    DataTableCellRange m_range;
    DataTableCell m_cell;
};

class DWin_SelectionRowHeightChange : public DataWindowCommand
{
public:
    DWin_SelectionRowHeightChange(Worksheet *sheet, int height, const QVector<int> &oldHeights,
                                  const DataTableCellRange &range, const DataTableCell &cell);
    void undo() override;
    void redo() override;

private:
    int m_height;
    QVector<int> m_oldHeights;
    DataTableCellRange m_range;
    DataTableCell m_cell;
};

class DWin_VectorRowHeightChange : public DataWindowCommand
{
public:
    // Neither direction marks the window modified; a height list that does
    // not hold count entries makes its direction do nothing.
    DWin_VectorRowHeightChange(Worksheet *sheet, int firstRow, int count, const QVector<int> &oldHeights,
                               const QVector<int> &newHeights, const DataTableCellRange &range,
                               const DataTableCell &cell);
    void undo() override;
    void redo() override;

private:
    int m_firstRow;
    int m_count;
    QVector<int> m_oldHeights;
    QVector<int> m_newHeights;
    DataTableCellRange m_range;
    DataTableCell m_cell;
};

// Shape of the table ---------------------------------------------------------
// Each undo reverses what its redo did, which may be less than it was
// asked: a growth cut at the limit or by a failed allocation, a delete that
// was refused, a shift without room.

class DWin_SetMaxRows : public DataWindowCommand
{
public:
    DWin_SetMaxRows(Worksheet *sheet, int newCount, int oldCount);
    void undo() override;
    void redo() override;

private:
    int m_newCount;
    int m_oldCount;
    // The row count before the last redo (-1 before the first).
    int m_countBefore = -1;
    // The rows a shrink cut off, only the columns where they held anything.
    SavedColumns m_cutRows;
};

class DWin_SetMaxColumns : public DataWindowCommand
{
public:
    DWin_SetMaxColumns(Worksheet *sheet, int newCount, int oldCount);
    void undo() override;
    void redo() override;

private:
    int m_newCount;
    int m_oldCount;
    int m_countBefore = -1;
    // The columns a shrink took out of the window, kept whole.
    SavedColumns m_taken;
};

class DWin_InsertColumnsAt : public DataWindowCommand
{
public:
    DWin_InsertColumnsAt(Worksheet *sheet, int at, int count);
    void undo() override;
    void redo() override;

private:
    int m_at;
    int m_count;
    // Where the last redo inserted and how many columns it made.
    int m_insertedAt = 0;
    int m_inserted = 0;
};

class DWin_DeleteColumnRange : public DataWindowCommand
{
public:
    // saveData: undo puts the deleted columns themselves back; else new
    // empty columns.
    DWin_DeleteColumnRange(Worksheet *sheet, int firstColumn, int lastColumn, bool emitSignal, bool saveData);
    void undo() override;
    void redo() override;

private:
    int m_firstColumn;
    int m_lastColumn;
    bool m_emit;
    bool m_saveData;
    // Whether the last redo deleted anything.
    bool m_done = false;
    // The deleted columns (no copies: the window let go of them).
    SavedColumns m_taken;
};

class DWin_DeleteRowRange : public DataWindowCommand
{
public:
    // Of the options, ShiftUp and EmitSignal.
    DWin_DeleteRowRange(Worksheet *sheet, int firstRow, int lastRow, int firstColumn, int lastColumn,
                        BlockOptions options);
    void undo() override;
    void redo() override;

private:
    int m_firstRow;
    int m_lastRow;
    int m_firstColumn;
    int m_lastColumn;
    BlockOptions m_options;
    int m_count;
    bool m_done = false;
    // The deleted rows of the columns.
    SavedColumns m_saved;
};

class DWin_ShiftRowsDown : public DataWindowCommand
{
public:
    DWin_ShiftRowsDown(Worksheet *sheet, int firstRow, int lastRow, int count, int firstColumn, int lastColumn,
                       bool emitSignal);
    void undo() override;
    void redo() override;

private:
    int m_firstRow;
    int m_lastRow;
    int m_count;
    int m_firstColumn;
    int m_lastColumn;
    bool m_emit;
    // Columns the last redo moved, from firstColumn on.
    int m_shifted = 0;
    // The count rows below lastRow that the moved rows overwrite.
    SavedColumns m_overwritten;
};

// Blocks of cells ------------------------------------------------------------

class DWin_SaveRowColumnRange : public DataWindowCommand
{
public:
    // Of the options, EmitSignal and RestoreTypeAndInfo.
    DWin_SaveRowColumnRange(Worksheet *sheet, int firstRow, int lastRow, int firstColumn, int lastColumn,
                            BlockOptions options);
    void undo() override;
    void redo() override {}

private:
    int m_firstRow;
    int m_firstColumn;
    int m_lastColumn;
    BlockOptions m_options;
    SavedColumns m_saved;
};

class DWin_ReplaceColumnData : public DataWindowCommand
{
public:
    DWin_ReplaceColumnData(Worksheet *sheet, int column, int startRow, const DataColumnPtr &data);
    void undo() override;
    void redo() override;

private:
    int m_column;
    int m_startRow;
    DataColumnPtr m_data;
    SavedColumns m_saved;
};

class DWin_FillSeries : public DataWindowCommand
{
public:
    DWin_FillSeries(Worksheet *sheet, const SeriesParameters &parameters, const DataTableCellRange &range);
    void undo() override;
    void redo() override;

private:
    SeriesParameters m_parameters;
    DataTableCellRange m_range;
    SavedColumns m_saved;
};

// Mask, unmask and invert mask: the range and the current cell are the
// selection of the moment; both directions select them again and refresh
// the plots drawn from the window.
class DWin_MaskCommand : public DataWindowCommand
{
public:
    void undo() override;
    void redo() override;

protected:
    enum class Op { Mask, Unmask, Invert };
    DWin_MaskCommand(Worksheet *sheet, Op op, const DataTableCellRange &range, const DataTableCell &cell);

private:
    Op m_op;
    DataTableCellRange m_range;
    DataTableCell m_cell;
    // The range clamped into the window, and its status words (none for
    // the inversion, which undoes itself).
    DataTableCellRange m_clamped;
    SavedStatusWords m_saved;
};

class DWin_MaskSelection : public DWin_MaskCommand
{
public:
    DWin_MaskSelection(Worksheet *sheet, const DataTableCellRange &range, const DataTableCell &cell)
        : DWin_MaskCommand(sheet, Op::Mask, range, cell)
    {
    }
};

class DWin_UnMaskSelection : public DWin_MaskCommand
{
public:
    DWin_UnMaskSelection(Worksheet *sheet, const DataTableCellRange &range, const DataTableCell &cell)
        : DWin_MaskCommand(sheet, Op::Unmask, range, cell)
    {
    }
};

class DWin_InvertMaskSelection : public DWin_MaskCommand
{
public:
    DWin_InvertMaskSelection(Worksheet *sheet, const DataTableCellRange &range, const DataTableCell &cell)
        : DWin_MaskCommand(sheet, Op::Invert, range, cell)
    {
    }
};

class DWin_Sort : public DataWindowCommand
{
public:
    DWin_Sort(Worksheet *sheet, const QVector<int> &rowOrder, int startRow, const QVector<int> &columns);
    void undo() override;
    void redo() override;

private:
    QVector<int> m_rowOrder;
    int m_startRow;
    QVector<int> m_columns;
    // The sorted rows of exactly the listed columns, in list order.
    SavedColumns m_saved;
};

// No undo of its own: pushed inside a macro after saved ranges covering
// every cell it writes.
class DWin_Transpose : public DataWindowCommand
{
public:
    DWin_Transpose(Worksheet *sheet, const DataTableCell &start, int rowCount, int columnCount,
                   const SavedColumns &source);
    void undo() override {}
    void redo() override;

private:
    DataTableCell m_start;
    int m_rowCount;
    int m_columnCount;
    SavedColumns m_source;
};

// No undo of its own, as DWin_Transpose.
class DWin_ApplySlice : public DataWindowCommand
{
public:
    DWin_ApplySlice(Worksheet *sheet, const DataTableCell &start, const SavedColumns &columns);
    void undo() override {}
    void redo() override;

private:
    DataTableCell m_start;
    SavedColumns m_columns;
};
