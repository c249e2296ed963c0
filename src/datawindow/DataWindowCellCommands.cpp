/*
 * These are undo commands that write worksheet cells, in two families. A cell edit holds one cell,
 * clamped into the sheet, with its content before and after, and follows each successful write
 * with selection, signal and refresh. A program write holds a list of records taken from the
 * columns before writing; redo replays the list forwards and undo walks it backwards. Value and
 * mask writes can also be appended to the command that ends the stack's open macro, and an
 * appended write changes the sheet at once, because the push that runs redo is already over.
 */
#include "data/ColumnValueReader.h"
#include "data/DataGridAccess.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindowCommands.h"

#include <QUndoStack>

#include <typeinfo>
#include <vector>

namespace {

// These are the two status bits that undo takes from a record; the other bits of the word stay as
// the column has them at that moment.
constexpr quint16 LowBits = AbstractDataColumn::HasValueBit | AbstractDataColumn::MaskedBit;

AbstractDataColumn *cellColumn(const Worksheet *sheet, int row, int column)
{
    // The check has to come first, since at() must not be given an index outside the list. Null
    // tells a constructor to make no record and an undo to skip the cell.
    return sheet->isValidCell(row, column) ? sheet->columnList().at(column).data() : nullptr;
}

// Bits 0 and 1 of the row's status word back as the record saw them.
void restoreLowBits(AbstractDataColumn &col, int row, const PgmCellRef &cell)
{
    // With status word 0x0105 and old bits 2, the low bits are cleared to 0x0104 and the result is
    // 0x0106.
    col.setStatusWord(row, quint16((col.statusWord(row) & ~LowBits) | cell.oldBits()));
}

// The command of that class a pushed write would merge into: the last one
// of the stack's open macro when it writes the same sheet and no inner
// macro is open; null otherwise.
template <typename Command>
Command *openProgramWrite(QUndoStack *stack, const Worksheet *sheet)
{
    // A stack that can neither undo nor redo yet holds commands is building
    // a macro: its last command is the outermost open macro. Its last child
    // is where a push merges unless an inner macro is open, and then the
    // last child is that macro, which is no program write.
    if (!stack || stack->canUndo() || stack->canRedo() || stack->count() == 0)
        return nullptr;
    const QUndoCommand *macro = stack->command(stack->count() - 1);
    const int children = macro->childCount();
    // A macro that has just been opened has no child yet, so there is nothing to extend.
    if (children == 0)
        return nullptr;
    const QUndoCommand *last = macro->child(children - 1);
    // The exact type, which is cheaper to ask than a cast.
    if (typeid(*last) != typeid(Command))
        return nullptr;
    // The static cast is valid because the exact type was compared just above.
    auto *write = static_cast<const Command *>(last);
    // Records hold a row and a column but no sheet, and redo plays them all on the command's own
    // sheet, so writes to two sheets cannot share a command.
    if (write->sheet() != sheet)
        return nullptr;
    // The stack hands out its commands as const; the const is taken off so that the caller can
    // append records.
    return const_cast<Command *>(write);
}

} // namespace

// The column is looked up again at each call and no pointer is kept, so an undo whose cell is no
// longer in the sheet gets null and passes over that record.
template <typename Record, int Id>
AbstractDataColumn *DWin_PgmWrite<Record, Id>::columnAt(int row, int column) const
{
    return cellColumn(m_sheet, row, column);
}

// Cell edits ------------------------------------------------------------------

DWin_CellDataChange::DWin_CellDataChange(Worksheet *sheet, int row, int column, double newValue,
                                         bool newHasValue)
    : DataWindowCommand(sheet, 138), m_row(row), m_column(column), m_newValue(newValue), m_newHasValue(newHasValue)
{
    // The members are clamped, not the parameters, so that the old content is read from the same
    // cell that redo and undo write later.
    sheet->clampCell(m_row, m_column);
    if (const AbstractDataColumn *col = cellColumn(sheet, m_row, m_column)) {
        m_oldValue = col->value(m_row);
        m_oldHasValue = col->hasValue(m_row);
    }
    // The selection is taken once, when the edit is made, and both directions bring it back.
    m_savedSelection = sheet->selectionRange();
}

// Shared by redo and undo. If the sheet reports that nothing was written, the selection, the
// modified mark, the signal and the refresh are all left alone.
void DWin_CellDataChange::apply(double value, bool hasValue, bool forward) const
{
    // The old value came out of the column, so it goes back unchanged (a
    // stored not-a-number included).
    if (!m_sheet->writeCellValue(m_row, m_column, value, hasValue, !forward))
        return;
    // A sheet without a grid skips only the view part; the signal and the refresh still follow.
    if (DataGridAccess *grid = m_sheet->grid()) {
        grid->selectRange(m_savedSelection);
        grid->receiveCurrentIndexChange(m_row, m_column, false, true);
    }
    // Only a redo sets the modified mark here; an undo does not touch it.
    if (forward)
        markModified();
    dataSignal(m_row, m_column, m_row, m_column);
    queueRefresh();
}

void DWin_CellDataChange::redo()
{
    apply(m_newValue, m_newHasValue, true);
}

void DWin_CellDataChange::undo()
{
    apply(m_oldValue, m_oldHasValue, false);
}

DWin_CellStringChange::DWin_CellStringChange(Worksheet *sheet, int row, int column, const QString &newText,
                                             bool newHasValue)
    : DataWindowCommand(sheet, 138), m_row(row), m_column(column), m_newText(newText), m_newHasValue(newHasValue)
{
    sheet->clampCell(m_row, m_column);
    if (const AbstractDataColumn *col = cellColumn(sheet, m_row, m_column)) {
        m_oldText = col->text(m_row);
        m_oldHasValue = col->hasValue(m_row);
    }
    m_savedSelection = sheet->selectionRange();
}

// Works like the numeric edit, except that the sheet is not told whether the write is an undo.
void DWin_CellStringChange::apply(const QString &text, bool hasValue, bool forward) const
{
    if (!m_sheet->writeCellText(m_row, m_column, text, hasValue))
        return;
    if (DataGridAccess *grid = m_sheet->grid()) {
        grid->selectRange(m_savedSelection);
        grid->receiveCurrentIndexChange(m_row, m_column, false, true);
    }
    if (forward)
        markModified();
    dataSignal(m_row, m_column, m_row, m_column);
    queueRefresh();
}

void DWin_CellStringChange::redo()
{
    apply(m_newText, m_newHasValue, true);
}

void DWin_CellStringChange::undo()
{
    apply(m_oldText, m_oldHasValue, false);
}

// Program writes --------------------------------------------------------------

DWin_PgmClearCell::DWin_PgmClearCell(Worksheet *sheet, int row, int column) : DWin_PgmWrite(sheet)
{
    // The old state must be read here, because pushing the command runs redo and that clears the
    // cell. A cell outside the sheet leaves the list empty, and redo and undo then have nothing to
    // do.
    if (const AbstractDataColumn *col = columnAt(row, column)) {
        PgmClearedCell record;
        record.cell = PgmCellRef(row, column, col->statusWord(row));
        // The type is kept with the record: undo uses it to choose between the old text and the
        // old number, and the text is read for text columns only.
        record.isText = col->type() == AbstractDataColumn::TextType;
        record.oldValue = col->value(row);
        if (record.isText)
            record.oldText = col->text(row);
        m_records.append(record);
    }
}

void DWin_PgmClearCell::redo()
{
    m_records.forEach([this](const PgmClearedCell &r) { m_sheet->writeProgramClear(r.cell.row(), r.cell.column()); });
}

void DWin_PgmClearCell::undo()
{
    m_records.forEachReverse([this](const PgmClearedCell &r) {
        const int row = r.cell.row();
        if (AbstractDataColumn *col = columnAt(row, r.cell.column())) {
            restoreLowBits(*col, row, r.cell);
            if (r.isText)
                col->setText(row, r.oldText);
            else
                col->setValueRaw(row, r.oldValue);
        }
    });
}

DWin_PgmSetDataValue::DWin_PgmSetDataValue(Worksheet *sheet, int row, int column, double value)
    : DWin_PgmWrite(sheet)
{
    PgmWrittenValue record;
    if (capture(row, column, value, record))
        m_records.append(record);
}

// Fills the record from the cell as it is now, so it has to run before the write. Outside the
// sheet it returns false and leaves the record as it was.
bool DWin_PgmSetDataValue::capture(int row, int column, double value, PgmWrittenValue &record) const
{
    const AbstractDataColumn *col = columnAt(row, column);
    if (!col)
        return false;
    record.cell = PgmCellRef(row, column, col->statusWord(row));
    record.oldValue = col->value(row);
    record.newValue = value;
    return true;
}

// A caller that gets a command here can use appendWrite on it instead of pushing a new one; null
// means there is none to extend.
DWin_PgmSetDataValue *DWin_PgmSetDataValue::openWrite(QUndoStack *stack, const Worksheet *sheet)
{
    return openProgramWrite<DWin_PgmSetDataValue>(stack, sheet);
}

// The record is taken first, since it needs the old value. The write is then made directly, as
// redo will not run for this record until the step has been undone.
void DWin_PgmSetDataValue::appendWrite(int row, int column, double value)
{
    PgmWrittenValue record;
    if (!capture(row, column, value, record))
        return;
    m_records.append(record);
    m_sheet->writeProgramValue(row, column, value);
}

// Writes a block of rows in several columns. Element i of a column's values and skip belongs to
// row firstRow + i, and a null skip leaves no row out. All old values are recorded before the
// first cell is written.
void DWin_PgmSetDataValue::appendWrites(int firstRow, int count, const PgmColumnValues *columns, int columnCount)
{
    struct Source
    {
        const qint16 *status = nullptr;
        const double *old = nullptr;
        std::vector<double> scratch;
    };
    // A negative column count would turn into a huge size, so it is raised to 0.
    std::vector<Source> sources(size_t(qMax(columnCount, 0)));
    // The last row is included: first row 10 and count 4 give 13.
    const int lastRow = firstRow + count - 1;
    // This loop only gathers sources. It may fall back at any column, but nothing has been
    // recorded or written by then, so going through all the columns again one cell at a time
    // repeats no write.
    for (int k = 0; k < columnCount; ++k) {
        const AbstractDataColumn *col = columnAt(firstRow, columns[k].column);
        // Only the two end rows are tested, as the rows between them are then inside too. A block
        // longer than the reader's limit also goes cell by cell, and a count of 0 or less runs no
        // row at all.
        if (count <= 0 || count > ColumnValueReader::Block || !col || !columnAt(lastRow, columns[k].column)) {
            // Cells outside the sheet make no records: one at a time.
            for (int r = firstRow; r <= lastRow; ++r) {
                for (int j = 0; j < columnCount; ++j) {
                    if (!columns[j].skip || !columns[j].skip[r - firstRow])
                        appendWrite(r, columns[j].column, columns[j].values[r - firstRow]);
                }
            }
            return;
        }
        Source &s = sources[size_t(k)];
        s.status = col->statusWords().constData() + firstRow;
        s.scratch.resize(size_t(count));
        s.old = ColumnValueReader(*col).read(firstRow, count, s.scratch.data());
    }
    // Records go in row by row, with the columns inside each row, which is the same order the cell
    // by cell path gives.
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < columnCount; ++k) {
            const PgmColumnValues &c = columns[k];
            if (c.skip && c.skip[i])
                continue;
            const Source &s = sources[size_t(k)];
            PgmWrittenValue &record = m_records.appendDefault();
            record.cell = PgmCellRef(firstRow + i, c.column, quint16(s.status[i]));
            record.oldValue = s.old[i];
            record.newValue = c.values[i];
        }
    }
    // This must come after the record loop, because the sources describe the cells before the
    // write. The skip array is passed on so that the rows without a record stay unwritten.
    for (int k = 0; k < columnCount; ++k)
        m_sheet->writeProgramValues(columns[k].column, firstRow, count, columns[k].values, columns[k].skip);
}

void DWin_PgmSetDataValue::redo()
{
    m_records.forEach(
        [this](const PgmWrittenValue &r) { m_sheet->writeProgramValue(r.cell.row(), r.cell.column(), r.newValue); });
}

void DWin_PgmSetDataValue::undo()
{
    // Backwards matters when one command wrote a cell twice. Writing 2 and then 3 over 1 records
    // the old values 1 and 2; going back restores 2, then 1, while going forwards would end at 2.
    m_records.forEachReverse([this](const PgmWrittenValue &r) {
        const int row = r.cell.row();
        if (AbstractDataColumn *col = columnAt(row, r.cell.column())) {
            restoreLowBits(*col, row, r.cell);
            col->setValueRaw(row, r.oldValue);
        }
    });
}

DWin_PgmSetStringValue::DWin_PgmSetStringValue(Worksheet *sheet, int row, int column, const QString &text)
    : DWin_PgmWrite(sheet)
{
    // The old text is read before the push runs redo, and a cell outside the sheet makes no
    // record.
    if (const AbstractDataColumn *col = columnAt(row, column)) {
        PgmWrittenText record;
        record.cell = PgmCellRef(row, column, col->statusWord(row));
        record.oldText = col->text(row);
        record.newText = text;
        m_records.append(record);
    }
}

void DWin_PgmSetStringValue::redo()
{
    m_records.forEach(
        [this](const PgmWrittenText &r) { m_sheet->writeProgramText(r.cell.row(), r.cell.column(), r.newText); });
}

void DWin_PgmSetStringValue::undo()
{
    m_records.forEachReverse([this](const PgmWrittenText &r) {
        const int row = r.cell.row();
        if (AbstractDataColumn *col = columnAt(row, r.cell.column())) {
            restoreLowBits(*col, row, r.cell);
            col->setText(row, r.oldText);
        }
    });
}

DWin_PgmSetMaskBit::DWin_PgmSetMaskBit(Worksheet *sheet, int row, int column, bool mask) : DWin_PgmWrite(sheet)
{
    PgmWrittenMask record;
    if (capture(row, column, mask, record))
        m_records.append(record);
}

bool DWin_PgmSetMaskBit::capture(int row, int column, bool mask, PgmWrittenMask &record) const
{
    const AbstractDataColumn *col = columnAt(row, column);
    if (!col)
        return false;
    // The record needs no field for the old mask, since the status word kept with the cell already
    // tells it.
    record.cell = PgmCellRef(row, column, col->statusWord(row));
    record.newMask = mask;
    return true;
}

DWin_PgmSetMaskBit *DWin_PgmSetMaskBit::openWrite(QUndoStack *stack, const Worksheet *sheet)
{
    return openProgramWrite<DWin_PgmSetMaskBit>(stack, sheet);
}

void DWin_PgmSetMaskBit::appendWrite(int row, int column, bool mask)
{
    PgmWrittenMask record;
    if (!capture(row, column, mask, record))
        return;
    m_records.append(record);
    // As with appended values, the mask is set here because the command was pushed earlier.
    m_sheet->writeProgramMask(row, column, mask);
}

void DWin_PgmSetMaskBit::redo()
{
    m_records.forEach(
        [this](const PgmWrittenMask &r) { m_sheet->writeProgramMask(r.cell.row(), r.cell.column(), r.newMask); });
}

void DWin_PgmSetMaskBit::undo()
{
    // Only the mask is put back, through the column's own calls. The has-value bit is not taken
    // from the record, unlike in the undo of the value writes.
    m_records.forEachReverse([this](const PgmWrittenMask &r) {
        const int row = r.cell.row();
        if (AbstractDataColumn *col = columnAt(row, r.cell.column())) {
            if (r.cell.wasMasked())
                col->setMasked(row);
            else
                col->clearMasked(row);
        }
    });
}

