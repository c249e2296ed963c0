/*
 * Lets the user pick factor columns into three slots and set four slicing options. ask() either
 * calls a stored prompt or runs the dialog modally. A list row has the same index as its entry in
 * m_columns, and adding or deleting a factor changes the caller's vector directly, then refreshes
 * the labels and buttons. The check boxes differ: their states reach the options object in
 * accept(). While the dialog is open the factor vector must hold three entries, with unused ones
 * marked noColumn.
 */
#include "datawindow/SliceDialog.h"

#include "core/AppServices.h"
#include "core/DialogGeometry.h"
#include "core/FocusRestorer.h"
#include "datawindow/SortKeyList.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int TwoSpacesText = 35;

SliceDialog::Prompt &replacementPrompt()
{
    static SliceDialog::Prompt prompt;
    return prompt;
}

} // namespace

// Keeps references to the columns and factors and a bare options pointer, so all three must
// outlive the dialog, and options must not be null.
SliceDialog::SliceDialog(SliceOptions *options, const QVector<ColumnSelectionInfo> &columns, int slicingColumn,
                         QVector<SortKey> &factors, QWidget *parent)
    : QDialog(parent)
    , m_options(options)
    , m_columns(columns)
    , m_slicingColumn(slicingColumn)
    , m_factors(factors)
{
    buildWidgets();
    SortKeyList::padToSlots(m_factors);
    m_showSummary->setChecked(m_options->showSummary);
    m_autoSize->setChecked(m_options->autoSize);
    m_minimizeEmpty->setChecked(m_options->minimizeEmptyColumns);
    m_useFactorNames->setChecked(m_options->useFactorNames);

    QString slicingName;
    for (const ColumnSelectionInfo &info : m_columns) {
        new QListWidgetItem(info.name, m_list);
        if (info.column == slicingColumn)
            slicingName = info.name;
    }
    m_slicingLabel->setText(m_slicingLabel->text() + appText(TwoSpacesText) + slicingName);
    // The slicing column is hidden rather than left out, so row numbers still match indexes in
    // m_columns, as addFactor() needs. slicingColumn itself serves as the row number here, which
    // holds when the columns start at 0 without gaps.
    if (slicingColumn >= 0 && slicingColumn < m_list->count())
        m_list->setRowHidden(slicingColumn, true);
    m_list->clearSelection();
    // Row 0 is the first choice unless it is the hidden one: slicingColumn 0 gives row 1,
    // slicingColumn 3 gives row 0. If column 0 is the sole entry, item(1) is null and nothing is
    // made current.
    const int start = slicingColumn == 0 ? 1 : 0;
    if (QListWidgetItem *item = m_list->item(start))
        m_list->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
    for (QLabel *label : m_labels)
        label->clear();
    // setChecked() does not emit clicked(), so the state autoSizeChanged() would set is applied by
    // hand.
    m_minimizeEmpty->setEnabled(m_options->autoSize);

    // Connected after the first selection is made, so these slots stay quiet during setup;
    // applyButtonRule() below then sets the buttons once.
    connect(m_list, &QListWidget::itemSelectionChanged, this, &SliceDialog::selectionChanged);
    connect(m_list, &QListWidget::currentItemChanged, this, &SliceDialog::currentItemChanged);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &SliceDialog::itemDoubleClicked);
    connect(m_buttons[0], &QPushButton::clicked, this, &SliceDialog::add_deleteFactor1);
    connect(m_buttons[1], &QPushButton::clicked, this, &SliceDialog::add_deleteFactor2);
    connect(m_buttons[2], &QPushButton::clicked, this, &SliceDialog::add_deleteFactor3);
    connect(m_autoSize, &QCheckBox::clicked, this, &SliceDialog::autoSizeChanged);
    applyButtonRule();
    DialogGeometry::restore(this);
}

void SliceDialog::buildWidgets()
{
    setWindowTitle(QStringLiteral("Slice Data"));
    resize(339, 458);
    auto *layout = new QVBoxLayout(this);

    m_slicingLabel = new QLabel(QStringLiteral("Slicing Variable:"), this);
    m_slicingLabel->setObjectName(QStringLiteral("slicingVariableLabel"));
    layout->addWidget(m_slicingLabel);
    auto *select = new QLabel(QStringLiteral("Select Factors:"), this);
    select->setObjectName(QStringLiteral("selectFactorLabel"));
    layout->addWidget(select);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("factorList"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(m_list, 1);

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("factorButtonFrame"));
    auto *grid = new QGridLayout(frame);
    const char *const texts[] = {"1st Factor:", "2nd Factor:", "3rd Factor:"};
    for (int i = 0; i < 3; ++i) {
        m_buttons[size_t(i)] = new QPushButton(QString::fromLatin1(texts[i]), frame);
        m_buttons[size_t(i)]->setObjectName(QStringLiteral("factor%1Button").arg(i + 1));
        m_buttons[size_t(i)]->setAutoDefault(false);
        m_labels[size_t(i)] = new QLabel(frame);
        m_labels[size_t(i)]->setObjectName(QStringLiteral("factor%1Label").arg(i + 1));
        grid->addWidget(m_buttons[size_t(i)], i, 0);
        grid->addWidget(m_labels[size_t(i)], i, 1);
    }
    grid->setColumnStretch(1, 1);
    layout->addWidget(frame);

    auto box = [&](const char *text, const char *name) {
        auto *check = new QCheckBox(QString::fromLatin1(text), this);
        check->setObjectName(QString::fromLatin1(name));
        layout->addWidget(check);
        return check;
    };
    m_showSummary = box("Display the slice summary", "showSummaryCheckBox");
    m_autoSize = box("Auto size the output columns", "autoSizeCheckBox");
    m_minimizeEmpty = box("Minimize the size of empty columns", "minimizeEmptyColumnsCheckBox");
    m_useFactorNames = box("Use the factor name in the output column titles", "useFactorNameInOutputCheckBox");

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &SliceDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SliceDialog::reject);
    layout->addWidget(buttons);
}

bool SliceDialog::ask(SliceOptions *options, const QVector<ColumnSelectionInfo> &columns, int slicingColumn,
                      QVector<SortKey> &factors, QWidget *parent)
{
    if (const Prompt &prompt = replacementPrompt())
        return prompt(options, columns, slicingColumn, factors, parent);
    FocusRestorer restorer;
    SliceDialog dialog(options, columns, slicingColumn, factors, parent);
    return dialog.exec() == QDialog::Accepted;
}

void SliceDialog::setPrompt(Prompt prompt)
{
    replacementPrompt() = std::move(prompt);
}

// Qt keeps current and selected apart: after clearSelection() an item can still be current, and it
// must not count as a pick.
bool SliceDialog::currentItemSelected() const
{
    const QListWidgetItem *item = m_list->currentItem();
    return item && item->isSelected();
}

// A used slot keeps its button on so the factor can be deleted; of the unused slots just the first
// can be filled, and then with a row selected. With slot 0 used and the others free, button 0 is
// on, button 1 follows the selection and button 2 is off.
void SliceDialog::applyButtonRule()
{
    const int firstUnused = SortKeyList::firstUnused(m_factors);
    for (int n = 0; n < 3; ++n) {
        const bool used = !m_factors.at(n).noColumn;
        m_buttons[size_t(n)]->setEnabled(used || (n == firstUnused && currentItemSelected()));
    }
}

void SliceDialog::selectionChanged()
{
    applyButtonRule();
}

void SliceDialog::currentItemChanged(QListWidgetItem *, QListWidgetItem *)
{
    applyButtonRule();
}

void SliceDialog::itemDoubleClicked(QListWidgetItem *)
{
    const int n = SortKeyList::firstUnused(m_factors);
    if (n >= 0)
        addFactor(n);
}

void SliceDialog::add_deleteFactor1()
{
    addOrDelete(0);
}

void SliceDialog::add_deleteFactor2()
{
    addOrDelete(1);
}

void SliceDialog::add_deleteFactor3()
{
    addOrDelete(2);
}

void SliceDialog::addOrDelete(int n)
{
    if (m_factors.at(n).noColumn)
        addFactor(n);
    else
        deleteFactor(n);
}

void SliceDialog::addFactor(int n)
{
    if (!currentItemSelected())
        return;
    const int row = m_list->currentRow();
    if (row < 0 || row >= m_columns.size())
        return;
    SortKey &factor = m_factors[n];
    factor.setNoColumn(false);
    factor.setColumn(m_columns.at(row).column);
    factor.setName(m_columns.at(row).name);
    m_labels[size_t(n)]->setText(factor.name);
    // Clearing the selection forces a fresh pick for the next slot, since currentItemSelected() is
    // now false. It also fires selectionChanged(), so the factor must be stored by then.
    m_list->clearSelection();
    applyButtonRule();
}

void SliceDialog::deleteFactor(int n)
{
    SortKeyList::removeAt(m_factors, n);
    // All three labels are rewritten, because a removal can change which factor sits in the other
    // slots.
    for (int k = 0; k < 3; ++k)
        m_labels[size_t(k)]->setText(m_factors.at(k).noColumn ? QString() : m_factors.at(k).name);
    applyButtonRule();
}

void SliceDialog::autoSizeChanged(bool checked)
{
    // The box is greyed but keeps its tick, and accept() stores that tick even while auto size is
    // off.
    m_minimizeEmpty->setEnabled(checked);
}

void SliceDialog::accept()
{
    // After this the vector may have fewer than three entries, so applyButtonRule() and the other
    // slot code must not run again.
    SortKeyList::dropUnused(m_factors);
    m_options->showSummary = m_showSummary->isChecked();
    m_options->autoSize = m_autoSize->isChecked();
    m_options->minimizeEmptyColumns = m_minimizeEmpty->isChecked();
    m_options->useFactorNames = m_useFactorNames->isChecked();
    DialogGeometry::save(this);
    QDialog::accept();
}
