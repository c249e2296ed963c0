/*
 * Changes the look of the selected cells, the frame and the options inside the editor, leaving the
 * table object itself alone. A cell command puts its value into the one matching field of a fresh
 * style and hands that style with its role to every selected item. The kept style bits come from
 * the current cell, so the menu refresh after a selection change has to run before a toggle. Frame
 * values go both to a member and to the preview widget.
 */
#include "plotwindow/tableeditor/TableEditor.h"

#include "plotwindow/tableeditor/TableFrame.h"
#include "plotwindow/tableeditor/TableStyleRoles.h"
#include "plotwindow/tableeditor/ZPTableFormatOptions.h"

#include "datawindow/SmallDialogRunner.h"

#include <QTableWidget>

void TableEditor::applyCellAttribute(const ZPTableCellStyle &style, int role)
{
    for (QTableWidgetItem *item : m_grid->selectedItems())
        setItemStyle(item, style, role);
    if (!autoResize())
        return;
    const QList<QTableWidgetSelectionRange> ranges = m_grid->selectedRanges();
    if (ranges.isEmpty())
        return;
    const QTableWidgetSelectionRange &r = ranges.first();
    resizeToContentsIfAuto(r.topRow(), r.leftColumn(), r.rowCount(), r.columnCount());
}

void TableEditor::setCellAttribute(int role, const QVariant &value)
{
    ZPTableCellStyle s;
    switch (role) {
    case FontFamilyRole: s.fontFamily = value.toString(); break;
    case FontSizeRole: s.fontSize = value.toInt(); break;
    case StyleBitsRole: s.styleBits = value.toInt(); break;
    case TextColorRole: s.textColor = value.toInt(); break;
    case AlignmentRole: s.alignment = value.toInt(); break;
    case BackgroundPatternRole: s.backgroundPattern = value.toInt(); break;
    case BackgroundColorRole: s.backgroundColor = value.toInt(); break;
    case HorizontalLineStyleRole: s.horizontalLineStyle = value.toInt(); break;
    case HorizontalLineColorRole: s.horizontalLineColor = value.toInt(); break;
    case VerticalLineStyleRole: s.verticalLineStyle = value.toInt(); break;
    case VerticalLineColorRole: s.verticalLineColor = value.toInt(); break;
    // An unknown role ends here, so no cell is touched.
    default: return;
    }
    applyCellAttribute(s, role);
}

// Works from the kept bits, not from each cell's own: with 3 kept, bit 2 gives 1, and a selected
// cell that held 4 gets 1 as well.
void TableEditor::toggleStyleBit(int bit)
{
    m_styleBits ^= bit;
    setCellAttribute(StyleBitsRole, m_styleBits);
}

void TableEditor::stylePlain()
{
    m_styleBits = 0;
    setCellAttribute(StyleBitsRole, 0);
}

void TableEditor::setFrameStyle(int style)
{
    m_frameStyle = style;
    m_frame->setFrameStyle(style);
}

void TableEditor::setFrameColor(int color)
{
    m_frameColor = color;
    m_frame->setFrameColor(color);
}

ZPTableMatchingStyle TableEditor::matchingStyle() const
{
    ZPTableMatchingStyle m;
    const QTableWidgetItem *current = m_grid->currentItem();
    const QList<QTableWidgetItem *> selected = m_grid->selectedItems();
    if (!current || selected.isEmpty()) {
        m.setNoneShared();
        return m;
    }
    // The current cell is the yardstick even when it lies outside the selection; every selected
    // cell is compared with it.
    m.style = itemStyle(current->row(), current->column());
    for (const QTableWidgetItem *item : selected)
        m.compare(itemStyle(item->row(), item->column()));
    return m;
}

void TableEditor::selectionChanged()
{
    updateMenuChecks();
}

void TableEditor::autoResizeToggled(bool on)
{
    setAutoResize(on);
    if (on) {
        m_grid->resizeRowsToContents();
        m_grid->resizeColumnsToContents();
    }
}

void TableEditor::formatOptions()
{
    // Declared before the dialog, so it outlives the dialog that is given its address.
    ZPTableOptions copy = m_options;
    ZPTableFormatOptions dialog(&copy, this);
    if (SmallDialogRunner::run(dialog) == QDialog::Accepted)
        m_options = copy;
}
