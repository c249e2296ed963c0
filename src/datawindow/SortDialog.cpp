/*
 * Lets the user mark which columns move and build up to three sort keys on tool box pages. The one
 * list serves both purposes: its selection is the set of columns to move, and its current item is
 * the column Add Key takes. Key n is edited on page n, and after a key is added or deleted
 * applyAddKeyRule() has to run last, because showKey() turns Add Key off. Edits stay in m_keys and
 * the list until accept() writes them to the caller.
 */
#include "datawindow/SortDialog.h"

#include "core/AppServices.h"
#include "core/DialogGeometry.h"
#include "core/FocusRestorer.h"
#include "datawindow/SortKeyList.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QToolBox>
#include <QVBoxLayout>

namespace {

constexpr int TwoSpacesText = 35;

SortDialog::Prompt &replacementPrompt()
{
    static SortDialog::Prompt prompt;
    return prompt;
}

} // namespace

SortDialog::SortDialog(QVector<ColumnSelectionInfo> &columns, QVector<SortKey> &keys, QWidget *parent)
    : QDialog(parent)
    , m_columns(columns)
    , m_callerKeys(keys)
    , m_keys(keys)
{
    buildWidgets();
    SortKeyList::padToSlots(m_keys);
    // The bare titles are saved before showKeys() appends names, so showKey() can rebuild a title
    // without piling names up.
    for (int i = 0; i < 3; ++i)
        m_pageTitles[i] = m_toolBox->itemText(i);

    QListWidgetItem *first = nullptr;
    for (const ColumnSelectionInfo &info : qAsConst(m_columns)) {
        auto *item = new QListWidgetItem(info.name, m_list);
        if (info.selected) {
            item->setSelected(true);
            if (!first)
                first = item;
        }
    }
    // The Current flag moves the current item and leaves the selection as it is. With columns 2 to
    // 4 selected, 2 becomes current and all three stay selected; a plain setCurrentItem() would
    // leave just one.
    if (first)
        m_list->setCurrentItem(first, QItemSelectionModel::Current);

    showKeys();
    applyPageRule();
    applyAddKeyRule();
    m_toolBox->setCurrentIndex(0);

    connect(m_list, &QListWidget::itemSelectionChanged, this, &SortDialog::selectionChanged);
    connect(m_list, &QListWidget::currentItemChanged, this, &SortDialog::currentItemChanged);
    for (const Page &p : m_pages) {
        connect(p.addKey, &QPushButton::clicked, this, &SortDialog::addKeyButton);
        connect(p.deleteKey, &QPushButton::clicked, this, &SortDialog::deleteKeyButton);
        connect(p.ascending, &QRadioButton::toggled, this, &SortDialog::ascendingKeyButton);
        connect(p.descending, &QRadioButton::toggled, this, &SortDialog::descendingKeyButton);
    }
    DialogGeometry::restore(this);
}

void SortDialog::buildWidgets()
{
    setWindowTitle(QStringLiteral("Sort"));
    resize(373, 477);
    auto *layout = new QVBoxLayout(this);

    auto *label = new QLabel(QStringLiteral("Select Column Names For Sorting:"), this);
    label->setObjectName(QStringLiteral("MainLabel"));
    layout->addWidget(label);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("sortColumnList"));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(m_list, 1);

    auto *all = new QPushButton(QStringLiteral("All"), this);
    all->setObjectName(QStringLiteral("SelectAll"));
    // Keeps Enter from pressing this button; push buttons in a dialog are auto-default unless told
    // otherwise.
    all->setAutoDefault(false);
    connect(all, &QPushButton::clicked, this, &SortDialog::selectAllButton);
    auto *allRow = new QHBoxLayout;
    allRow->addWidget(all);
    allRow->addStretch(1);
    layout->addLayout(allRow);

    m_toolBox = new QToolBox(this);
    m_toolBox->setObjectName(QStringLiteral("toolBox"));
    for (int i = 0; i < 3; ++i) {
        const QString prefix = QStringLiteral("sk%1").arg(i + 1);
        Page &p = m_pages[size_t(i)];
        p.page = new QWidget(m_toolBox);
        p.page->setObjectName(QStringLiteral("sortKey%1").arg(i + 1));
        // Radio buttons exclude each other within one parent, so giving each pair its own page
        // keeps the three directions independent.
        p.ascending = new QRadioButton(QStringLiteral("Ascending"), p.page);
        p.ascending->setObjectName(prefix + QStringLiteral("AscendingButton"));
        p.descending = new QRadioButton(QStringLiteral("Descending"), p.page);
        p.descending->setObjectName(prefix + QStringLiteral("DescendingButton"));
        p.addKey = new QPushButton(QStringLiteral("Add Key"), p.page);
        p.addKey->setObjectName(prefix + QStringLiteral("AddKeyButton"));
        p.addKey->setAutoDefault(false);
        p.deleteKey = new QPushButton(QStringLiteral("Delete Key"), p.page);
        p.deleteKey->setObjectName(prefix + QStringLiteral("DeleteKeyButton"));
        p.deleteKey->setAutoDefault(false);
        auto *grid = new QGridLayout(p.page);
        grid->addWidget(p.ascending, 0, 0);
        grid->addWidget(p.addKey, 0, 1);
        grid->addWidget(p.descending, 1, 0);
        grid->addWidget(p.deleteKey, 1, 1);
        m_toolBox->addItem(p.page, QStringLiteral("Sort Key %1: ").arg(i + 1));
    }
    layout->addWidget(m_toolBox);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &SortDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SortDialog::reject);
    layout->addWidget(buttons);
}

bool SortDialog::ask(QVector<ColumnSelectionInfo> &columns, QVector<SortKey> &keys, QWidget *parent)
{
    if (const Prompt &prompt = replacementPrompt())
        return prompt(columns, keys, parent);
    // Declared before the dialog so that it is destroyed after it.
    FocusRestorer restorer;
    SortDialog dialog(columns, keys, parent);
    return dialog.exec() == QDialog::Accepted;
}

void SortDialog::setPrompt(Prompt prompt)
{
    replacementPrompt() = std::move(prompt);
}

void SortDialog::showKey(int n)
{
    const SortKey &key = m_keys.at(n);
    const Page &p = m_pages[size_t(n)];
    // setChecked() fires the toggled slots, and those write to the key of the open page, not key
    // n. Without the flag, switching page 2 to descending while page 0 is open would make key 0
    // descending.
    QScopedValueRollback<bool> showing(m_showingKey, true);
    m_toolBox->setItemText(n, key.noColumn ? m_pageTitles[n]
                                           : m_pageTitles[n] + appText(TwoSpacesText) + key.name);
    if (key.ascending)
        p.ascending->setChecked(true);
    else
        p.descending->setChecked(true);
    p.addKey->setEnabled(false);
    p.deleteKey->setEnabled(!key.noColumn);
}

void SortDialog::showKeys()
{
    for (int n = 0; n < 3; ++n)
        showKey(n);
}

// A page opens once the key before it is used, so keys are filled without gaps: with just key 0
// set, pages 0 and 1 are open and page 2 is closed.
void SortDialog::applyPageRule()
{
    m_toolBox->setItemEnabled(0, true);
    m_toolBox->setItemEnabled(1, !m_keys.at(0).noColumn);
    m_toolBox->setItemEnabled(2, !m_keys.at(1).noColumn);
}

// In extended selection Ctrl+click can deselect an item that stays current, so both conditions are
// checked.
bool SortDialog::currentItemSelected() const
{
    const QListWidgetItem *item = m_list->currentItem();
    return item && item->isSelected();
}

// At most one Add Key button is on, that of the first unused key; a negative index means there is
// no free key to fill.
void SortDialog::applyAddKeyRule()
{
    for (const Page &p : m_pages)
        p.addKey->setEnabled(false);
    const int n = SortKeyList::firstUnused(m_keys);
    if (n >= 0)
        m_pages[size_t(n)].addKey->setEnabled(currentItemSelected());
}

void SortDialog::selectionChanged()
{
    applyAddKeyRule();
}

void SortDialog::currentItemChanged(QListWidgetItem *, QListWidgetItem *)
{
    applyAddKeyRule();
}

void SortDialog::addKeyButton()
{
    if (!currentItemSelected())
        return;
    // Row and m_columns index agree because the constructor adds one item per column, in order.
    const int row = m_list->currentRow();
    const int n = m_toolBox->currentIndex();
    if (row < 0 || row >= m_columns.size() || n < 0 || n >= 3)
        return;
    SortKey &key = m_keys[n];
    // The direction is left alone, as the radio buttons may already have set it for this unused
    // key. The list selection also stays, since it says which columns move.
    key.setNoColumn(false);
    key.setColumn(m_columns.at(row).column);
    key.setName(m_columns.at(row).name);
    showKey(n);
    applyPageRule();
    applyAddKeyRule();
}

void SortDialog::deleteKeyButton()
{
    SortKeyList::removeAt(m_keys, m_toolBox->currentIndex());
    showKeys();
    applyPageRule();
    applyAddKeyRule();
}

// toggled() also reports the button being switched off. Going to descending sends false here and
// true to descendingKeyButton(); both store ascending as false, so the order of the two signals
// does not matter.
void SortDialog::ascendingKeyButton(bool checked)
{
    const int n = m_toolBox->currentIndex();
    if (!m_showingKey && n >= 0 && n < 3)
        m_keys[n].setAscending(checked);
}

void SortDialog::descendingKeyButton(bool checked)
{
    const int n = m_toolBox->currentIndex();
    if (!m_showingKey && n >= 0 && n < 3)
        m_keys[n].setAscending(!checked);
}

void SortDialog::selectAllButton()
{
    m_list->selectAll();
    m_list->setFocus();
    applyAddKeyRule();
}

void SortDialog::accept()
{
    for (int i = 0; i < m_columns.size() && i < m_list->count(); ++i)
        m_columns[i].setSelected(m_list->item(i)->isSelected());
    // m_keys may now hold fewer than three entries, so the page code must not run after this
    // point.
    SortKeyList::dropUnused(m_keys);
    m_callerKeys = m_keys;
    DialogGeometry::save(this);
    QDialog::accept();
}
