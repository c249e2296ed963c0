#include "plotwindow/RulerAndGridDialog.h"

#include "core/DialogGeometry.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

RulerAndGridDialog::RulerAndGridDialog(RulerAndGridSettings *settings, QWidget *parent)
    : QDialog(parent), m_record(settings)
{
    setObjectName(QStringLiteral("RulerAndGridDialog"));
    setWindowTitle(tr("Ruler & Grids"));
    resize(285, 150);

    m_rulers = new QCheckBox(tr("Display Ruler"), this);
    m_rulers->setObjectName(QStringLiteral("showRuler"));
    m_grids = new QCheckBox(tr("Display Grids"), this);
    m_grids->setObjectName(QStringLiteral("showGrids"));
    m_inches = new QRadioButton(tr("inches"), this);
    m_inches->setObjectName(QStringLiteral("engishRadioButton"));
    m_centimeters = new QRadioButton(tr("centimeters"), this);
    m_centimeters->setObjectName(QStringLiteral("metriRadioButton"));
    auto *units = new QButtonGroup(this);
    units->setObjectName(QStringLiteral("unitsGroup"));
    units->addButton(m_inches);
    units->addButton(m_centimeters);

    auto *checks = new QVBoxLayout;
    checks->addWidget(m_rulers);
    checks->addWidget(m_grids);
    auto *radios = new QVBoxLayout;
    radios->addWidget(m_inches);
    radios->addWidget(m_centimeters);
    auto *row = new QHBoxLayout;
    row->addLayout(checks);
    row->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addLayout(radios);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &RulerAndGridDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &RulerAndGridDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));
    layout->addLayout(row);
    layout->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));
    layout->addWidget(buttons);

    const RulerAndGridSettings shown = settings ? *settings : RulerAndGridSettings();
    m_rulers->setChecked(shown.displayRulers);
    m_grids->setChecked(shown.displayGrids);
    (shown.metric ? m_centimeters : m_inches)->setChecked(true);
    DialogGeometry::restore(this);
}

RulerAndGridDialog::~RulerAndGridDialog() = default;

void RulerAndGridDialog::accept()
{
    if (m_record) {
        m_record->displayRulers = m_rulers->isChecked();
        m_record->displayGrids = m_grids->isChecked();
        m_record->metric = m_centimeters->isChecked();
    }
    DialogGeometry::save(this);
    QDialog::accept();
}
