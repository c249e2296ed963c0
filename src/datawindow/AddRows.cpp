/*
 * Asks for a number of rows and keeps the accepted answer in the application settings, which also
 * supply the value shown next time. No rows are added here.
 */
#include "datawindow/AddRows.h"

#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "core/DialogGeometry.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The spin box and the clamp in accept share these limits, so what can be entered and what is
// stored stay in step.
constexpr int MinRows = 100;
constexpr int MaxRows = 999900;

} // namespace

AddRows::AddRows(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AddRows"));
    setWindowTitle(tr("Add Rows"));
    resize(230, 102);

    auto *label = new QLabel(tr("Number of Rows?"), this);
    label->setObjectName(QStringLiteral("RowNumLabel"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_spin = new QSpinBox(this);
    m_spin->setObjectName(QStringLiteral("NumRowsSpinBox"));
    m_spin->setRange(MinRows, MaxRows);
    // The step guides only the arrows: a typed 250 is accepted and stored as it is, not rounded to
    // a hundred.
    m_spin->setSingleStep(100);
    m_spin->setMinimumWidth(60);
    label->setBuddy(m_spin);

    auto *row = new QHBoxLayout;
    row->addStretch(2);
    row->addWidget(label, 1);
    row->addWidget(m_spin, 1);
    row->addStretch(2);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &AddRows::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &AddRows::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);

    // The spin box raises a count below its minimum (1 at start-up) to 100.
    m_spin->setValue(appSettings().rowsToAdd);
    m_spin->selectAll();
    m_spin->setFocus();
    DialogGeometry::restore(this);
}

// Runs for OK only. The count and the geometry are stored before the base class closes the dialog,
// so they are in place once it reports acceptance.
void AddRows::accept()
{
    appSettings().rowsToAdd = std::clamp(m_spin->value(), MinRows, MaxRows);
    DialogGeometry::save(this);
    QDialog::accept();
}
