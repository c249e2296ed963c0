/*
 * Asks for a row and a column and keeps them in the application settings, which also supply the
 * starting values. The dialog moves nothing itself: accept() stores the cell and the geometry,
 * then closes. Cancel leaves the stored cell unchanged.
 */
#include "datawindow/GoToCell.h"

#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "core/DialogGeometry.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The highest 0-based indexes; they bound both the spin boxes and the stored values.
constexpr int LastRow = 999999;
constexpr int LastColumn = 999;

} // namespace

GoToCell::GoToCell(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GoToCell"));
    setWindowTitle(tr("Go To Cell"));
    resize(187, 113);

    auto *rowLabel = new QLabel(tr("Row:"), this);
    rowLabel->setObjectName(QStringLiteral("label"));
    rowLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_row = new QSpinBox(this);
    m_row->setObjectName(QStringLiteral("RowSpinBox"));
    m_row->setRange(0, LastRow);
    rowLabel->setBuddy(m_row);

    auto *columnLabel = new QLabel(tr("Column:"), this);
    columnLabel->setObjectName(QStringLiteral("label_2"));
    columnLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_column = new QSpinBox(this);
    m_column->setObjectName(QStringLiteral("ColumnSpinBox"));
    m_column->setRange(0, LastColumn);
    columnLabel->setBuddy(m_column);

    auto *grid = new QGridLayout;
    grid->addWidget(rowLabel, 0, 0);
    grid->addWidget(m_row, 0, 1);
    grid->addWidget(columnLabel, 1, 0);
    grid->addWidget(m_column, 1, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &GoToCell::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &GoToCell::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    // Set after the ranges, so a stored column of 1500 shows as 999.
    m_row->setValue(appSettings().goToRow);
    m_column->setValue(appSettings().goToColumn);
    // With the old row selected and focused, typing replaces it at once.
    m_row->selectAll();
    m_row->setFocus();
    DialogGeometry::restore(this);
}

void GoToCell::accept()
{
    // The ranges already limit the input; the clamp keeps the stored cell within bounds even if a
    // caller widened a range through the spin box accessors.
    appSettings().goToRow = std::clamp(m_row->value(), 0, LastRow);
    appSettings().goToColumn = std::clamp(m_column->value(), 0, LastColumn);
    DialogGeometry::save(this);
    QDialog::accept();
}
