#include "core/SpinBoxPrompt.h"

#include "core/DialogGeometry.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

SpinBoxPrompt::SpinBoxPrompt(int *value, const Form &form, StoredRange stored, Options options, QWidget *parent)
    : QDialog(parent), m_value(value), m_formName(form.formName), m_stored(stored), m_options(options)
{
    setupUi(form);
    if (m_value)
        m_spinBox->setValue(*m_value);
    if (m_options.testFlag(Option::SelectsText))
        m_spinBox->selectAll();
    m_spinBox->setFocus();
    // Kept under the form's name, which is the dialog's class: while this
    // constructor runs, the dialog's meta object is still the base's.
    if (m_options.testFlag(Option::KeepsGeometry))
        DialogGeometry::restore(this, m_formName);
}

void SpinBoxPrompt::accept()
{
    if (m_value)
        *m_value = std::clamp(m_spinBox->value(), m_stored.minimum, m_stored.maximum);
    if (m_options.testFlag(Option::KeepsGeometry))
        DialogGeometry::save(this, m_formName);
    QDialog::accept();
}

void SpinBoxPrompt::setupUi(const Form &form)
{
    if (objectName().isEmpty())
        setObjectName(QLatin1String(form.formName));
    resize(form.size);

    auto *column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *fields = new QFormLayout;
    fields->setObjectName(QStringLiteral("formLayout"));
    m_label = new QLabel(this);
    m_label->setObjectName(QLatin1String(form.labelName));
    m_spinBox = new QSpinBox(this);
    m_spinBox->setObjectName(QLatin1String(form.spinBoxName));
    m_spinBox->setMinimumWidth(60);
    m_spinBox->setRange(form.minimum, form.maximum);
    m_label->setBuddy(m_spinBox);
    fields->addRow(m_label, m_spinBox);
    row->addLayout(fields);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addLayout(row);

    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    column->addWidget(m_buttonBox);

    // The texts in a step of their own, under the form's name.
    const auto tr = [&form](const char *text) { return QCoreApplication::translate(form.formName, text); };
    setWindowTitle(tr(form.title));
    m_label->setText(tr(form.labelText));
    if (form.suffix)
        m_spinBox->setSuffix(tr(form.suffix));

    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &SpinBoxPrompt::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}
