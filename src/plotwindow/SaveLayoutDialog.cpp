#include "plotwindow/SaveLayoutDialog.h"

#include "core/DialogGeometry.h"
#include "core/WindowBase.h"
#include "plot/Plot.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

SaveLayoutDialog::SaveLayoutDialog(Plot *plot, int typeIndex, PlotFrameGeometry *geometry, int *reset,
                                   Capture capture)
    : QDialog(plot), m_typeIndex(typeIndex), m_geometry(geometry), m_reset(reset), m_capture(std::move(capture))
{
    setObjectName(QStringLiteral("SaveLayoutDialog"));
    setWindowTitle(tr("Save Layout"));
    resize(340, 105);

    auto *question = new QLabel(tr("Do you want to save the layout for this graph?"), this);
    question->setObjectName(QStringLiteral("label"));
    question->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    auto *reset_ = new QPushButton(tr("Reset Defaults"), this);
    reset_->setObjectName(QStringLiteral("resetDefaults"));
    reset_->setAutoDefault(false);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &SaveLayoutDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SaveLayoutDialog::reject);
    connect(reset_, &QPushButton::clicked, this, &SaveLayoutDialog::resetDefaults);

    auto *row = new QHBoxLayout;
    row->addWidget(reset_);
    row->addItem(new QSpacerItem(20, 15, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(question);
    layout->addLayout(row);
    DialogGeometry::restore(this);
}

SaveLayoutDialog::~SaveLayoutDialog() = default;

void SaveLayoutDialog::accept()
{
    if (m_reset)
        *m_reset = 0;
    if (m_geometry && m_capture)
        m_capture(*m_geometry);
    DialogGeometry::save(this);
    QDialog::accept();
}

void SaveLayoutDialog::resetDefaults()
{
    if (m_reset)
        *m_reset = 1;
    if (m_geometry)
        m_geometry->defaultsForType(m_typeIndex + 1, availableScreenGeometry(this).size());
    DialogGeometry::save(this);
    QDialog::accept();
}
