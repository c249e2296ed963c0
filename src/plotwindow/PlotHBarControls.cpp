#include "plotwindow/PlotHBarControls.h"

#include "core/AppServices.h"
#include "core/StyleMenus.h"
#include "plotwindow/TogglePlotTools.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QSpinBox>

// The bar's child widgets, laid out as its form always had them.
struct PlotHBarControls::Form
{
    QHBoxLayout *horizontalLayout_2 = nullptr;
    QFrame *frame = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    TogglePlotTools *toggleButton = nullptr;
    QSpinBox *plotScale = nullptr;

    void setupUi(QWidget *bar)
    {
        bar->setObjectName(QStringLiteral("PlotHBarControls"));
        bar->setWindowTitle(QStringLiteral("Form"));
        bar->resize(87, 16);
        bar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);

        horizontalLayout_2 = new QHBoxLayout(bar);
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        horizontalLayout_2->setSpacing(0);
        horizontalLayout_2->setContentsMargins(0, 0, 2, 0);

        frame = new QFrame(bar);
        frame->setObjectName(QStringLiteral("frame"));
        frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setFrameShadow(QFrame::Plain);

        horizontalLayout = new QHBoxLayout(frame);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(2);
        horizontalLayout->setContentsMargins(0, 0, 0, 0);

        toggleButton = new TogglePlotTools(frame);
        toggleButton->setObjectName(QStringLiteral("toggleButton"));
        toggleButton->setMaximumSize(21, 13);
        toggleButton->setIconSize(QSize(19, 13));
        toggleButton->setText(QStringLiteral("..."));
        horizontalLayout->addWidget(toggleButton);

        plotScale = new QSpinBox(frame);
        plotScale->setObjectName(QStringLiteral("plotScale"));
        plotScale->setMinimumWidth(60);
        plotScale->setMaximumWidth(60);
        QFont font = plotScale->font();
        font.setPointSize(8);
        plotScale->setFont(font);
        plotScale->setRange(25, 1000);
        plotScale->setSingleStep(25);
        plotScale->setValue(100);
        plotScale->setSuffix(QStringLiteral("%"));
        plotScale->setContextMenuPolicy(Qt::CustomContextMenu);
        horizontalLayout->addWidget(plotScale);

        horizontalLayout_2->addWidget(frame);
    }
};

PlotHBarControls::PlotHBarControls(QWidget *parent)
    : QWidget(parent)
    , m_form(new Form)
{
    m_form->setupUi(this);
    connect(m_form->toggleButton, &QToolButton::clicked, this, &PlotHBarControls::togglePlotToolsClicked);
    connect(m_form->plotScale, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &PlotHBarControls::receivePlotScaleChanged);
    connect(m_form->plotScale, &QWidget::customContextMenuRequested, this, &PlotHBarControls::doContextMenu);
}

PlotHBarControls::~PlotHBarControls()
{
    delete m_form;
}

void PlotHBarControls::setScaleValue(int percent)
{
    m_form->plotScale->setValue(percent);
}

int PlotHBarControls::scaleValue() const
{
    return m_form->plotScale->value();
}

void PlotHBarControls::setToolsShown(bool shown)
{
    m_form->toggleButton->toolsShown = shown;
    m_form->toggleButton->updateIcon();
}

QSpinBox *PlotHBarControls::scaleSpinBox() const
{
    return m_form->plotScale;
}

TogglePlotTools *PlotHBarControls::toggleButton() const
{
    return m_form->toggleButton;
}

void PlotHBarControls::receivePlotScaleChanged(int value)
{
    emit plotScaleChanged(value);
}

QMenu *PlotHBarControls::makeScaleMenu()
{
    auto *menu = new QMenu(this);
    fillScaleMenu(menu, m_form->plotScale->value());
    connect(menu, &QMenu::triggered, this, &PlotHBarControls::menuTriggered);
    return menu;
}

void PlotHBarControls::doContextMenu(QPoint)
{
    QMenu *menu = makeScaleMenu();
    const QRect box = m_form->plotScale->frameGeometry();
    // The spin box sits in the frame: its corner is mapped from there.
    const QPoint corner = m_form->frame->mapToGlobal(box.bottomLeft()) + QPoint(-1, 1);
    menu->exec(corner);
    delete menu;
}

void PlotHBarControls::menuTriggered(QAction *action)
{
    if (action)
        m_form->plotScale->setValue(action->data().toInt());
}
