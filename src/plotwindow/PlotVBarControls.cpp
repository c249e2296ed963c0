#include "plotwindow/PlotVBarControls.h"

#include "core/AppServices.h"

#include <QFrame>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int ExtractDataIcon = 189;

} // namespace

struct PlotVBarControls::Form
{
    QVBoxLayout *verticalLayout = nullptr;
    QFrame *frame = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    QToolButton *extractButton = nullptr;

    void setupUi(QWidget *bar)
    {
        bar->setObjectName(QStringLiteral("PlotVBarControls"));
        bar->setWindowTitle(QStringLiteral("Form"));
        bar->resize(16, 22);
        bar->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);

        verticalLayout = new QVBoxLayout(bar);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setContentsMargins(0, 0, 0, 0);

        frame = new QFrame(bar);
        frame->setObjectName(QStringLiteral("frame"));
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setFrameShadow(QFrame::Plain);

        verticalLayout_2 = new QVBoxLayout(frame);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setContentsMargins(0, 0, 0, 0);

        extractButton = new QToolButton(frame);
        extractButton->setObjectName(QStringLiteral("extractButton"));
        extractButton->setMinimumSize(14, 20);
        extractButton->setMaximumSize(14, 20);
        extractButton->setIcon(appIcon(ExtractDataIcon));
        extractButton->setIconSize(QSize(14, 20));
        verticalLayout_2->addWidget(extractButton);

        verticalLayout->addWidget(frame);
    }
};

PlotVBarControls::PlotVBarControls(QWidget *parent)
    : QWidget(parent)
    , m_form(new Form)
{
    m_form->setupUi(this);
    connect(m_form->extractButton, &QToolButton::clicked, this, &PlotVBarControls::extractDataClicked);
}

PlotVBarControls::~PlotVBarControls()
{
    delete m_form;
}

QToolButton *PlotVBarControls::extractButton() const
{
    return m_form->extractButton;
}
