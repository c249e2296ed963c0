/*
 * Edits a fit library as list rows, each carrying a full copy of its fit, an edited flag and the
 * slot it started in, so the row order is the library order and dragging needs no code here. The
 * constructor fills the rows; the button slots change only the rows and first store any name still
 * being typed. The name field and buttons follow the row that is both current and selected. accept
 * turns the rows into an arrangement, clears the plot results it lists, raises the refit flag and
 * replaces the table.
 */
#include "plotfit/GeneralFitLibraryDialog.h"

#include "core/AppServices.h"
#include "core/DialogGeometry.h"
#include "fit/GeneralFitLibraryArrangement.h"
#include "plot/Plot.h"
#include "plotfit/GeneralFitDialog.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

constexpr int NewFitNameText = 844;     // "New Fit"
constexpr int CopySuffixText = 454;     // " Copy"

} // namespace

GeneralFitLibraryDialog::GeneralFitLibraryDialog(Plot *plot, GeneralFitTable *table, bool *refit, QWidget *parent)
    : QDialog(parent), m_plot(plot), m_table(table), m_refit(refit)
{
    m_ui.setupUi(this);
    // Without a table the list starts empty, and accept works from a default table and writes
    // nothing back.
    if (m_table) {
        for (int i = 0; i < m_table->count(); ++i) {
            const GeneralFit &fit = m_table->entries().at(i);
            auto *item = new QListWidgetItem(fit.name, m_ui.fitList);
            item->setData(EntryRole, QVariant::fromValue(fit));
            item->setData(EditedRole, false);
            // The slot is recorded now because the row's position stops matching the entry index
            // once rows are moved or removed.
            item->setData(SlotRole, m_table->slotOfEntry(i));
        }
    }

    connect(m_ui.nameEdit, &QLineEdit::editingFinished, this, &GeneralFitLibraryDialog::nameEditFinished);
    connect(m_ui.addFit, &QPushButton::clicked, this, &GeneralFitLibraryDialog::newFit);
    connect(m_ui.duplicateFit, &QPushButton::clicked, this, &GeneralFitLibraryDialog::duplicateFit);
    connect(m_ui.deleteFit, &QPushButton::clicked, this, &GeneralFitLibraryDialog::removeFit);
    connect(m_ui.editFit, &QPushButton::clicked, this, &GeneralFitLibraryDialog::editFit);
    connect(m_ui.fitList, &QListWidget::itemDoubleClicked, this, &GeneralFitLibraryDialog::editFit);
    // The current row and the selection can change separately, and selectedCurrentItem depends on
    // both, so both signals lead to selectionChanged.
    connect(m_ui.fitList, &QListWidget::itemSelectionChanged, this, &GeneralFitLibraryDialog::selectionChanged);
    connect(m_ui.fitList, &QListWidget::currentItemChanged, this, &GeneralFitLibraryDialog::currentItemChanged);

    m_ui.fitList->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    // Needed for an empty list, where setCurrentRow changes nothing and no signal would disable
    // the buttons.
    selectionChanged();
    m_ui.nameEdit->setFocus();
    DialogGeometry::restore(this);
}

GeneralFitLibraryDialog::~GeneralFitLibraryDialog() = default;

// With extended selection the current row can be deselected, for instance by Ctrl+click, so being
// current is not enough.
QListWidgetItem *GeneralFitLibraryDialog::selectedCurrentItem() const
{
    QListWidgetItem *item = m_ui.fitList->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

// A row without a stored fit yields a default one.
GeneralFit GeneralFitLibraryDialog::entryOf(const QListWidgetItem *item)
{
    const QVariant v = item->data(EntryRole);
    return v.userType() == qMetaTypeId<GeneralFit>() ? v.value<GeneralFit>() : GeneralFit();
}

// editingFinished needs Return or a loss of focus, which a button press need not cause. Only
// typing sets the modified flag; setText clears it, so a name merely shown is not written back.
void GeneralFitLibraryDialog::applyPendingNameEdit()
{
    if (m_ui.nameEdit->isModified())
        nameEditFinished();
}

// Adds below afterRow, or at the end for -1 or the last row: with four rows, 1 inserts at row 2
// and 3 appends. A full list beeps and stays as it is.
void GeneralFitLibraryDialog::addRow(const GeneralFit &fit, int afterRow)
{
    QListWidget *list = m_ui.fitList;
    if (list->count() >= GeneralFitTable::MaximumEntries) {
        appBeep();
        return;
    }
    auto *item = new QListWidgetItem(fit.name);
    item->setData(EntryRole, QVariant::fromValue(fit));
    item->setData(EditedRole, false);
    // Also -1 for a duplicate, so that it does not claim the slot of its source.
    item->setData(SlotRole, -1);
    if (afterRow < 0 || afterRow >= list->count() - 1)
        list->addItem(item);
    else
        list->insertItem(afterRow + 1, item);
    list->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
}

void GeneralFitLibraryDialog::newFit()
{
    applyPendingNameEdit();
    QListWidgetItem *current = selectedCurrentItem();
    addRow(GeneralFit(appText(NewFitNameText)), current ? m_ui.fitList->row(current) : -1);
    m_ui.fitList->setFocus();
}

// The copy takes the row's present state, including unsaved edits. Names are not made unique:
// duplicating "A" twice gives "A Copy" twice.
void GeneralFitLibraryDialog::duplicateFit()
{
    applyPendingNameEdit();
    QListWidgetItem *current = selectedCurrentItem();
    if (!current)
        return;
    GeneralFit copy = entryOf(current);
    copy.name += appText(CopySuffixText);
    addRow(copy, m_ui.fitList->row(current));
    m_ui.fitList->setFocus();
}

void GeneralFitLibraryDialog::removeFit()
{
    applyPendingNameEdit();
    // Works on all selected rows, from a list taken beforehand, as removal changes the selection.
    // Each row number is looked up afresh because earlier removals shift it, and takeItem passes
    // ownership here, hence the delete.
    const QList<QListWidgetItem *> selected = m_ui.fitList->selectedItems();
    for (QListWidgetItem *item : selected)
        delete m_ui.fitList->takeItem(m_ui.fitList->row(item));
    m_ui.fitList->setFocus();
    selectionChanged();
}

void GeneralFitLibraryDialog::editFit()
{
    applyPendingNameEdit();
    QListWidgetItem *current = selectedCurrentItem();
    if (!current)
        return;
    // The definition dialog works on this copy, so cancelling it leaves the row unchanged.
    GeneralFit copy = entryOf(current);
    GeneralFitDialog dialog(&copy, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    current->setData(EntryRole, QVariant::fromValue(copy));
    // Set on every OK, even when nothing was altered.
    current->setData(EditedRole, true);
}

// Leaves EditedRole alone, so a rename by itself does not count as an edit.
void GeneralFitLibraryDialog::nameEditFinished()
{
    QListWidgetItem *current = selectedCurrentItem();
    if (!current)
        return;
    GeneralFit fit = entryOf(current);
    fit.name = m_ui.nameEdit->text();
    current->setData(EntryRole, QVariant::fromValue(fit));
    current->setText(fit.name);
    m_ui.nameEdit->setModified(false);
}

void GeneralFitLibraryDialog::selectionChanged()
{
    QListWidgetItem *current = selectedCurrentItem();
    const bool on = current != nullptr;
    if (on) {
        m_ui.nameEdit->setText(entryOf(current).name);
        m_ui.nameEdit->selectAll();
    } else {
        m_ui.nameEdit->clear();
    }
    m_ui.deleteFit->setEnabled(on);
    m_ui.duplicateFit->setEnabled(on);
    m_ui.editFit->setEnabled(on);
}

void GeneralFitLibraryDialog::currentItemChanged(QListWidgetItem *, QListWidgetItem *)
{
    selectionChanged();
}

void GeneralFitLibraryDialog::accept()
{
    applyPendingNameEdit();
    QVector<GeneralFitLibraryRow> rows;
    for (int r = 0; r < m_ui.fitList->count(); ++r) {
        const QListWidgetItem *item = m_ui.fitList->item(r);
        bool ok = false;
        const int slot = item->data(SlotRole).toInt(&ok);
        // An unreadable slot is treated as a new row.
        rows.append({entryOf(item), item->data(EditedRole).toBool(), ok ? slot : -1});
    }
    // Built from the old table, so this must precede the assignment to it below.
    const GeneralFitLibraryArrangement arranged(rows, m_table ? *m_table : GeneralFitTable());
    // m_plot is a QPointer and turns null if the plot is destroyed while the dialog is open.
    if (m_plot) {
        for (int code : arranged.fitCodesToClear())
            m_plot->clearFitResultsOfCode(code);
        // The flag is only ever raised here; the caller has to initialise it.
        if (arranged.needsRefit() && m_refit)
            *m_refit = true;
    }
    if (m_table)
        *m_table = arranged.table();
    DialogGeometry::save(this);
    QDialog::accept();
}
