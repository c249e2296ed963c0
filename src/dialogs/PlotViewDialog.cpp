#include "dialogs/PlotViewDialog.h"

#include "core/DialogGeometry.h"
#include "core/StyleMenus.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

PlotViewDialog::MenuRunner &menuRunner()
{
    static PlotViewDialog::MenuRunner runner;
    return runner;
}

} // namespace

PlotViewDialog::PlotViewDialog(int *percent, QWidget *parent)
    : QDialog(parent), m_percent(percent)
{
    setObjectName(QStringLiteral("PlotViewDialog"));
    setWindowTitle(tr("Set Plot View"));
    resize(272, 97);

    auto *text = new QLabel(tr("Set the Plot Magnification:"), this);
    text->setObjectName(QStringLiteral("plotViewLbl"));
    m_spin = new QSpinBox(this);
    m_spin->setObjectName(QStringLiteral("plotViewSpin"));
    m_spin->setRange(MinimumPercent, MaximumPercent);
    m_spin->setSingleStep(StepPercent);
    m_spin->setSuffix(QStringLiteral("%"));
    m_spin->setMinimumWidth(80);
    m_spin->setValue(100);
    m_spin->setContextMenuPolicy(Qt::CustomContextMenu);
    if (m_percent)
        m_spin->setValue(*m_percent);
    connect(m_spin, &QWidget::customContextMenuRequested, this, &PlotViewDialog::doContextMenu);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &PlotViewDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PlotViewDialog::reject);

    auto *row = new QHBoxLayout;
    row->addWidget(text);
    row->addWidget(m_spin);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    DialogGeometry::restore(this);
}

PlotViewDialog::~PlotViewDialog() = default;

void PlotViewDialog::setMenuRunner(MenuRunner runner)
{
    menuRunner() = std::move(runner);
}

void PlotViewDialog::doContextMenu(const QPoint &)
{
    QMenu menu(this);
    fillScaleMenu(&menu, m_spin->value());
    connect(&menu, &QMenu::triggered, this, &PlotViewDialog::menuTriggered);
    const QPoint at = m_spin->mapToGlobal(m_spin->rect().bottomLeft() + QPoint(-1, 1));
    if (const MenuRunner &runner = menuRunner())
        runner(&menu, at);
    else
        menu.exec(at);
}

void PlotViewDialog::menuTriggered(QAction *action)
{
    if (action)
        m_spin->setValue(action->data().toInt());
}

void PlotViewDialog::accept()
{
    if (m_percent)
        *m_percent = m_spin->value();
    DialogGeometry::save(this);
    QDialog::accept();
}
