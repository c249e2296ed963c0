#include "plotwindow/PlotToolScrollArea.h"

#include <QFrame>

PlotToolScrollArea::PlotToolScrollArea(Plot *plot, QWidget *parent)
    : QScrollArea(parent)
{
    Q_UNUSED(plot);
    setFrameStyle(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto *panel = new QWidget;
    panel->setFixedSize(PaletteWidth, 300);
    setWidget(panel);
}

QSize PlotToolScrollArea::sizeHint() const
{
    return QSize(PaletteWidth, 300);
}
