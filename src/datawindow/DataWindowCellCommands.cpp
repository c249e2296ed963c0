#include "datawindow/DataGridAccess.h"
#include "datawindow/DataWindow.h"
#include "datawindow/DataWindowCommands.h"

namespace {

constexpr quint16 LowBits = AbstractDataColumn::HasValueBit | AbstractDataColumn::MaskedBit;

AbstractDataColumn *cellColumn(const DataWindow *window, int row, int column)
{
    return window->isValidCell(row, column) ? window->columnList().at(column).data() : nullptr;
}

void setHasValueBit(AbstractDataColumn &col, int row, bool hasValue)
{
    if (hasValue)
        col.setHasValue(row);
    else
        col.clearHasValue(row);
}

// Bits 0 and 1 of the row's status word back as the record saw them.
void restoreLowBits(AbstractDataColumn &col, int row, const PgmCellRef &cell)
{
    col.setStatusWord(row, quint16((col.statusWord(row) & ~LowBits) | cell.oldBits()));
}

} // namespace

template <typename Record, int Id>
AbstractDataColumn *DWin_PgmWrite<Record, Id>::columnAt(int row, int column) const
{
    return cellColumn(m_window, row, column);
}

// Cell edits ------------------------------------------------------------------

DWin_CellDataChange::DWin_CellDataChange(DataWindow *window, int row, int column, double newValue,
                                         bool newHasValue)
    : DataWindowCommand(window, 138), m_row(row), m_column(column), m_newValue(newValue), m_newHasValue(newHasValue)
{
    window->clampCell(m_row, m_column);
    if (const AbstractDataColumn *col = cellColumn(window, m_row, m_column)) {
        m_oldValue = col->value(m_row);
        m_oldHasValue = col->hasValue(m_row);
    }
    m_savedSelection = window->selectionRange();
}

void DWin_CellDataChange::apply(double value, bool hasValue, bool forward) const
{
    AbstractDataColumn *col = cellColumn(m_window, m_row, m_column);
    if (!col)
        return;
    // The old value came out of the column, so it goes back unchanged (a
    // stored not-a-number included).
    if (forward)
        col->setValue(m_row, value);
    else
        col->setValueRaw(m_row, value);
    setHasValueBit(*col, m_row, hasValue);
    if (DataGridAccess *grid = m_window->grid()) {
        grid->selectRange(m_savedSelection);
        grid->receiveCurrentIndexChange(m_row, m_column, false, true);
    }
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

DWin_CellStringChange::DWin_CellStringChange(DataWindow *window, int row, int column, const QString &newText,
                                             bool newHasValue)
    : DataWindowCommand(window, 138), m_row(row), m_column(column), m_newText(newText), m_newHasValue(newHasValue)
{
    window->clampCell(m_row, m_column);
    if (const AbstractDataColumn *col = cellColumn(window, m_row, m_column)) {
        m_oldText = col->text(m_row);
        m_oldHasValue = col->hasValue(m_row);
    }
    m_savedSelection = window->selectionRange();
}

void DWin_CellStringChange::apply(const QString &text, bool hasValue, bool forward) const
{
    AbstractDataColumn *col = cellColumn(m_window, m_row, m_column);
    if (!col)
        return;
    col->setText(m_row, text);
    setHasValueBit(*col, m_row, hasValue);
    if (DataGridAccess *grid = m_window->grid()) {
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

DWin_PgmClearCell::DWin_PgmClearCell(DataWindow *window, int row, int column) : DWin_PgmWrite(window)
{
    if (const AbstractDataColumn *col = columnAt(row, column)) {
        PgmClearedCell record;
        record.cell = PgmCellRef(row, column, col->statusWord(row));
        record.isText = col->type() == AbstractDataColumn::TextType;
        record.oldValue = col->value(row);
        if (record.isText)
            record.oldText = col->text(row);
        m_records.append(record);
    }
}

void DWin_PgmClearCell::redo()
{
    m_records.forEach([this](const PgmClearedCell &r) {
        const int row = r.cell.row();
        if (AbstractDataColumn *col = columnAt(row, r.cell.column())) {
            col->clearStatus(row);
            col->clearCell(row);
        }
    });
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

DWin_PgmSetDataValue::DWin_PgmSetDataValue(DataWindow *window, int row, int column, double value)
    : DWin_PgmWrite(window)
{
    if (const AbstractDataColumn *col = columnAt(row, column)) {
        PgmWrittenValue record;
        record.cell = PgmCellRef(row, column, col->statusWord(row));
        record.oldValue = col->value(row);
        record.newValue = value;
        m_records.append(record);
    }
}

void DWin_PgmSetDataValue::redo()
{
    m_records.forEach([this](const PgmWrittenValue &r) {
        const int row = r.cell.row();
        if (AbstractDataColumn *col = columnAt(row, r.cell.column())) {
            col->setValidUnmasked(row);
            col->setValue(row, r.newValue);
        }
    });
}

void DWin_PgmSetDataValue::undo()
{
    m_records.forEachReverse([this](const PgmWrittenValue &r) {
        const int row = r.cell.row();
        if (AbstractDataColumn *col = columnAt(row, r.cell.column())) {
            restoreLowBits(*col, row, r.cell);
            col->setValueRaw(row, r.oldValue);
        }
    });
}

DWin_PgmSetStringValue::DWin_PgmSetStringValue(DataWindow *window, int row, int column, const QString &text)
    : DWin_PgmWrite(window)
{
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
    m_records.forEach([this](const PgmWrittenText &r) {
        const int row = r.cell.row();
        if (AbstractDataColumn *col = columnAt(row, r.cell.column())) {
            col->setValidUnmasked(row);
            col->setText(row, r.newText);
        }
    });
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

DWin_PgmSetMaskBit::DWin_PgmSetMaskBit(DataWindow *window, int row, int column, bool mask) : DWin_PgmWrite(window)
{
    if (const AbstractDataColumn *col = columnAt(row, column)) {
        PgmWrittenMask record;
        record.cell = PgmCellRef(row, column, col->statusWord(row));
        record.newMask = mask;
        m_records.append(record);
    }
}

void DWin_PgmSetMaskBit::redo()
{
    m_records.forEach([this](const PgmWrittenMask &r) {
        const int row = r.cell.row();
        if (AbstractDataColumn *col = columnAt(row, r.cell.column())) {
            if (r.newMask)
                col->setMasked(row);
            else
                col->clearMasked(row);
        }
    });
}

void DWin_PgmSetMaskBit::undo()
{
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

