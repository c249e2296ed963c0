#include "plotwindow/PlotScrollArea.h"

#include "plotwindow/PWProxyStyle.h"

#include <QScrollBar>

PlotScrollArea::PlotScrollArea(QWidget *parent)
    : QScrollArea(parent)
    , m_style(new PWProxyStyle)
{
    setFrameStyle(QFrame::NoFrame | QFrame::Plain);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    horizontalScrollBar()->setStyle(m_style);
    verticalScrollBar()->setStyle(m_style);
}

PlotScrollArea::~PlotScrollArea()
{
    // The scroll bars must not outlive their style: they go first.
    horizontalScrollBar()->setStyle(nullptr);
    verticalScrollBar()->setStyle(nullptr);
    delete m_style;
}
