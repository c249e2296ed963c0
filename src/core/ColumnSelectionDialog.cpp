#include "core/ColumnSelectionDialog.h"

#include "core/DialogGeometry.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

ColumnSelectionDialog::ColumnSelectionDialog(int *index, const QStringList &names, const QString &title,
                                             QWidget *parent)
    : QDialog(parent), m_index(index), m_names(names)
{
    setupUi();
    if (!title.isEmpty())
        setWindowTitle(title);
    m_columnList->setColumnCount(1);
    m_columnList->setRowCount(m_names.size());
    for (int r = 0; r < m_names.size(); ++r)
        m_columnList->setItem(r, 0, new QTableWidgetItem(m_names.at(r)));
    // An index outside the list makes no row current; set even then, so
    // that the list's first focus does not make row 0 current instead.
    const int start = m_index ? *m_index : -1;
    m_columnList->setCurrentCell(start >= 0 && start < m_names.size() ? start : -1, 0);

    connect(m_columnList, &QTableWidget::itemSelectionChanged, this, &ColumnSelectionDialog::doSelectionChanged);
    connect(m_columnList, &QTableWidget::cellDoubleClicked, this, &ColumnSelectionDialog::doCellDblClicked);
    DialogGeometry::restore(this);
}

void ColumnSelectionDialog::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ColumnSelectionDialog"));
    resize(275, 350);
    auto *column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    m_columnList = new QTableWidget(this);
    m_columnList->setObjectName(QStringLiteral("columnList"));
    m_columnList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_columnList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_columnList->horizontalHeader()->setVisible(false);
    m_columnList->horizontalHeader()->setStretchLastSection(true);
    column->addWidget(m_columnList);
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    column->addWidget(m_buttonBox);

    setWindowTitle(QCoreApplication::translate("ColumnSelectionDialog", "Select Column"));

    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &ColumnSelectionDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void ColumnSelectionDialog::doSelectionChanged()
{
    if (!m_columnList->selectedItems().isEmpty())
        return;
    if (QTableWidgetItem *current = m_columnList->currentItem())
        current->setSelected(true);
}

void ColumnSelectionDialog::doCellDblClicked(int, int)
{
    accept();
}

void ColumnSelectionDialog::accept()
{
    if (m_index) {
        const int row = m_columnList->currentRow();
        *m_index = row < 0 ? 0 : std::min(row, std::max(0, m_columnList->rowCount() - 1));
    }
    DialogGeometry::save(this);
    QDialog::accept();
}
