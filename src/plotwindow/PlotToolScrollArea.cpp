#include "plotwindow/PlotToolScrollArea.h"

#include "plotwindow/tools/PlotToolWidget.h"

#include <QFrame>
#include <QScrollBar>

PlotToolScrollArea::PlotToolScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
    setFrameStyle(QFrame::Plain | QFrame::NoFrame);
    setWidgetResizable(true);
    // The palette has one width; only its height may not fit.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setFocusPolicy(Qt::NoFocus);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &PlotToolScrollArea::vScrollRangeChanged);
}

QSize PlotToolScrollArea::sizeHint() const
{
    return QScrollArea::sizeHint();
}

QSize PlotToolScrollArea::minimumSizeHint() const
{
    QSize hint = QAbstractScrollArea::minimumSizeHint();
    const QScrollBar *bar = verticalScrollBar();
    const int w = bar->sizeHint().width() - 2;
    hint.rwidth() -= w;
    if (bar->minimum() == bar->maximum())
        hint.rwidth() -= w;
    return hint;
}

PlotToolWidget *PlotToolScrollArea::toolWidget() const
{
    return qobject_cast<PlotToolWidget *>(widget());
}

PlotToolGroup *PlotToolScrollArea::toolGroup() const
{
    const PlotToolWidget *palette = toolWidget();
    return palette ? palette->toolGroup() : nullptr;
}

void PlotToolScrollArea::vScrollRangeChanged(int minimum, int maximum)
{
    const int state = minimum != maximum ? HasRange : NoRange;
    if (state == m_scrollState)
        return;
    m_scrollState = state;
    updateGeometry();
}

void PlotToolScrollArea::doContextMenu(QPoint)
{
}
