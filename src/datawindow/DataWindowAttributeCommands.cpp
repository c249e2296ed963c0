/*
 * Undoable edits of column titles, attributes, number formats and data types. A command gets its
 * new value and the state for undo when it is constructed, the old state being either read from
 * the sheet or passed in by the caller. After that, redo() writes the new state and undo() the old
 * one. Columns are kept as indexes and looked up on every call, so undo and redo must run in stack
 * order for an index to mean the same column.
 */
#include "data/Worksheet.h"
#include "datawindow/DataWindowCommands.h"

// Column titles, attributes, number formats and types.

DWin_ColumnNameChange::DWin_ColumnNameChange(Worksheet *sheet, int column, const QString &newTitle)
    : DataWindowCommand(sheet, 139), m_column(column), m_newTitle(newTitle), m_oldTitle(sheet->columnName(column))
{
}

void DWin_ColumnNameChange::redo()
{
    // Without a column info nothing is written, marked as modified or signalled.
    if (ColumnInfo *info = m_sheet->columnInfo(m_column)) {
        info->setName(m_newTitle);
        markModified();
        headerSignal(m_column, m_column);
    }
}

void DWin_ColumnNameChange::undo()
{
    if (ColumnInfo *info = m_sheet->columnInfo(m_column)) {
        info->setName(m_oldTitle);
        headerSignal(m_column, m_column);
    }
}

// The old name comes from the caller and is not read from the sheet, so undo does not depend on
// what the column is called at construction.
DWin_SetColumnName::DWin_SetColumnName(Worksheet *sheet, int column, const QString &newName,
                                       const QString &oldName)
    : DataWindowCommand(sheet, 131), m_column(column), m_newName(newName), m_oldName(oldName)
{
}

void DWin_SetColumnName::redo()
{
    if (ColumnInfo *info = m_sheet->columnInfo(m_column))
        info->setName(m_newName);
}

void DWin_SetColumnName::undo()
{
    if (ColumnInfo *info = m_sheet->columnInfo(m_column))
        info->setName(m_oldName);
}

DWin_SetColumnInfo::DWin_SetColumnInfo(Worksheet *sheet, int column, const ColumnInfo &newInfo,
                                       const ColumnInfo &oldInfo)
    : DataWindowCommand(sheet, 130), m_column(column), m_newInfo(newInfo), m_oldInfo(oldInfo)
{
}

void DWin_SetColumnInfo::redo()
{
    if (const DataColumnPtr col = m_sheet->column(m_column)) {
        col->setColumnInfo(m_newInfo);
        markModified();
    }
}

void DWin_SetColumnInfo::undo()
{
    if (const DataColumnPtr col = m_sheet->column(m_column))
        col->setColumnInfo(m_oldInfo);
}

DWin_SetColumnNumberFormat::DWin_SetColumnNumberFormat(Worksheet *sheet, int column,
                                                       const NumberFormat &newFormat, const NumberFormat &oldFormat)
    : DataWindowCommand(sheet, 132), m_column(column), m_newFormat(newFormat), m_oldFormat(oldFormat)
{
}

void DWin_SetColumnNumberFormat::redo()
{
    if (ColumnInfo *info = m_sheet->columnInfo(m_column))
        info->setFormat(m_newFormat);
}

void DWin_SetColumnNumberFormat::undo()
{
    if (ColumnInfo *info = m_sheet->columnInfo(m_column))
        info->setFormat(m_oldFormat);
}

// All rows of the column are saved, 0 to 99 for a sheet of 100, because converting back need not
// recover the original values.
DWin_ChangeColumnDataType::DWin_ChangeColumnDataType(Worksheet *sheet, int column, int newType, bool emitSignal)
    : DataWindowCommand(sheet, 93), m_column(column), m_newType(newType), m_emit(emitSignal),
      m_saved(gatherColumns(sheet, 0, sheet->rowCount() - 1, column, column))
{
}

void DWin_ChangeColumnDataType::redo()
{
    (void)m_sheet->changeColumnTypeRaw(m_column, m_newType, m_emit);
}

void DWin_ChangeColumnDataType::undo()
{
    BlockOptions options = BlockOption::RestoreTypeAndInfo;
    // Undo signals only if redo was asked to.
    options.setFlag(BlockOption::EmitSignal, m_emit);
    m_sheet->restoreColumns(m_saved, 0, m_column, m_column, options);
}

// Display formats -------------------------------------------------------------

DWin_FormatChange::DWin_FormatChange(Worksheet *sheet, const ColumnDisplayFormat &newFormat,
                                     const DataTableCellRange &range, const DataTableCell &cell)
    : DataWindowCommand(sheet, 140), m_newFormat(newFormat), m_range(range), m_cell(cell)
{
    // Clamping comes before the loop so that record i belongs to column startColumn + i, which
    // undo() relies on.
    sheet->clampRange(m_range);
    for (int c = m_range.startColumn; c <= m_range.endColumn; ++c) {
        ColumnRecord record;
        sheet->columnDisplayFormat(record.oldFormat, c);
        // Undo re-applies exactly the attributes that the change touches.
        record.oldFormat.changeMask |= newFormat.changeMask;
        record.typeChanged = sheet->formatChangesType(newFormat, c);
        if (const ColumnInfo *info = sheet->columnInfo(c))
            record.oldInfo = *info;
        // Only a type change can lose cell values, so only then is the whole column cloned.
        if (record.typeChanged) {
            record.savedColumn = sheet->column(c)->clone();
            m_anyTypeChanged = true;
        }
        m_records.append(record);
    }
}

void DWin_FormatChange::announce() const
{
    select(m_range, m_cell);
    headerSignal(m_range.startColumn, m_range.endColumn);
    dataSignal(0, m_range.startColumn, m_sheet->rowCount() - 1, m_range.endColumn);
}

void DWin_FormatChange::redo()
{
    (void)m_sheet->applyDisplayFormatToRange(m_newFormat, m_range);
    announce();
}

void DWin_FormatChange::undo()
{
    // Columns 2 to 4 need 4 - 2 + 1 = 3 records; on a mismatch the sheet is left alone.
    if (m_records.size() != m_range.endColumn - m_range.startColumn + 1)
        return;
    for (int i = 0; i < m_records.size(); ++i) {
        const ColumnRecord &record = m_records.at(i);
        const int c = m_range.startColumn + i;
        // The type goes back first, with its signal off because announce() reports the whole range
        // once at the end.
        if (record.typeChanged && record.savedColumn) {
            (void)m_sheet->changeColumnTypeRaw(c, record.savedColumn->type(), false);
            // Fetched after the conversion, since a pointer taken earlier would refer to the
            // replaced column.
            if (const DataColumnPtr col = m_sheet->column(c)) {
                col->setColumnInfo(record.savedColumn->info);
                col->copyFrom(record.savedColumn, 0);
                // The conversion made a new column without the fits.
                col->curveFits = record.savedColumn->curveFits;
            }
        } else {
            (void)m_sheet->applyDisplayFormatToColumn(record.oldFormat, c);
            if (const DataColumnPtr col = m_sheet->column(c))
                col->setColumnInfo(record.oldInfo);
        }
    }
    announce();
}

bool DWin_FormatChange::mergeWith(const QUndoCommand *other)
{
    // Equal ids make the cast below valid.
    if (other->id() != id())
        return false;
    const auto *o = static_cast<const DWin_FormatChange *>(other);
    // Only pure point size changes over the same range merge, and none that converted a column.
    if (o->m_newFormat.changeMask != m_newFormat.changeMask
        || m_newFormat.changeMask != ColumnDisplayFormat::PointSizeChanged || m_anyTypeChanged
        || o->m_anyTypeChanged || o->m_range != m_range)
        return false;
    // The records stay as they are: after sizes 8, 10 and 12, redo writes 12 and undo returns to
    // 8.
    m_newFormat = o->m_newFormat;
    return true;
}
