#include "plotwindow/PlotToolScrollArea.h"

#include "plot/Plot.h"
#include "plot/PlotTools.h"
#include "plotwindow/tools/PlotToolGroup.h"

#include <QFrame>
#include <QVBoxLayout>

PlotToolScrollArea::PlotToolScrollArea(Plot *plot, QWidget *parent)
    : QScrollArea(parent)
{
    setFrameStyle(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto *panel = new QWidget;
    panel->setFixedSize(PaletteWidth, 300);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    m_toolGroup = new PlotToolGroup(plot);
    layout->addWidget(m_toolGroup, 0, Qt::AlignHCenter);
    layout->addStretch();
    setWidget(panel);
    if (plot) {
        connect(m_toolGroup, &PlotToolGroup::currentToolChanged, plot, &Plot::receiveCurrentToolChanged);
        connect(m_toolGroup, &PlotToolGroup::alignToolSelected, plot, &Plot::receiveAlignToolSelection);
        connect(m_toolGroup, &PlotToolGroup::arrowToolSelected, plot, &Plot::receiveArrowToolSelection);
    }
    m_toolGroup->setCurrentTool(PlotTool::Select);
}

QSize PlotToolScrollArea::sizeHint() const
{
    return QSize(PaletteWidth, 300);
}
