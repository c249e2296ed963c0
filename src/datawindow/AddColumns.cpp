/*
 * Asks for a number of columns and leaves the answer in the application settings, where the next
 * opening finds it as the starting value. The dialog adds no columns itself.
 */
#include "datawindow/AddColumns.h"

#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "core/DialogGeometry.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

AddColumns::AddColumns(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AddColumns"));
    setWindowTitle(tr("Add Columns"));
    resize(230, 102);

    auto *label = new QLabel(tr("Number of Columns?"), this);
    label->setObjectName(QStringLiteral("ColumnNumLabel"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_spin = new QSpinBox(this);
    m_spin->setObjectName(QStringLiteral("NumColumnsSpinBox"));
    m_spin->setRange(1, 1000);
    m_spin->setSingleStep(1);
    m_spin->setMinimumWidth(40);
    label->setBuddy(m_spin);

    auto *row = new QHBoxLayout;
    row->addStretch(2);
    row->addWidget(label, 1);
    row->addWidget(m_spin, 1);
    row->addStretch(2);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &AddColumns::accept);
    // Cancel bypasses accept, so neither the count nor the dialog's geometry is saved.
    connect(buttons, &QDialogButtonBox::rejected, this, &AddColumns::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);

    // Set after the range, so a stored count outside it is pulled to the nearest limit. Selecting
    // the text lets typing replace it.
    m_spin->setValue(appSettings().columnsToAdd);
    m_spin->selectAll();
    m_spin->setFocus();
    // Comes after the initial resize, which would otherwise override what is restored.
    DialogGeometry::restore(this);
}

void AddColumns::accept()
{
    // A window holds at most 1000 columns and always has at least 1, so
    // no append can add 1000.
    appSettings().columnsToAdd = std::clamp(m_spin->value(), 1, 999);
    DialogGeometry::save(this);
    // The count is stored before the dialog closes, so code running on acceptance already finds
    // it.
    QDialog::accept();
}
