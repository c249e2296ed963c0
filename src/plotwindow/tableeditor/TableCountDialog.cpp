#include "plotwindow/tableeditor/TableCountDialog.h"

#include "core/DialogGeometry.h"
#include "core/NamedWidget.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

TableCountDialog::TableCountDialog(int *count, const Texts &texts, QWidget *parent)
    : QDialog(parent), m_count(count), m_geometryKey(texts.objectName)
{
    setObjectName(QLatin1String(texts.objectName));
    setWindowTitle(tr(texts.title));
    resize(230, 105);

    auto *label = named(new QLabel(tr(texts.label), this), texts.labelName);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_spin = named(new QSpinBox(this), texts.spinBoxName);
    m_spin->setRange(1, texts.maximum);
    m_spin->setSingleStep(1);
    m_spin->setMinimumWidth(40);
    label->setBuddy(m_spin);

    auto *row = new QHBoxLayout;
    row->addItem(new QSpacerItem(10, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(label);
    row->addWidget(m_spin);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->setStretch(0, 2);
    row->setStretch(1, 1);
    row->setStretch(2, 1);
    row->setStretch(3, 2);

    auto *buttons = named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                               Qt::Horizontal, this),
                          "buttonBox");
    connect(buttons, &QDialogButtonBox::accepted, this, &TableCountDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TableCountDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addItem(new QSpacerItem(20, 5, QSizePolicy::Minimum, QSizePolicy::Fixed));
    layout->addWidget(buttons);

    if (m_count)
        m_spin->setValue(*m_count);
    m_spin->selectAll();
    m_spin->setFocus();
    DialogGeometry::restore(this, m_geometryKey);
}

TableCountDialog::~TableCountDialog() = default;

void TableCountDialog::accept()
{
    if (m_count)
        *m_count = m_spin->value();
    DialogGeometry::save(this, m_geometryKey);
    QDialog::accept();
}
