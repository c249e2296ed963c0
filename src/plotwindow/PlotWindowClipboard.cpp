#include "plotwindow/PlotWindow.h"

#include "plot/PlotClipboard.h"

namespace {

// Pictures of a layout page show its background under the items.
LayoutBackgroundPainter backgroundOf(PlotWindow &window)
{
    if (!window.isLayoutMode())
        return LayoutBackgroundPainter();
    return [&window](QPainter &painter, const QRectF &source, const QRectF &target, double resolution) {
        window.drawLayoutBackground(painter, source, target, resolution, 1);
    };
}

} // namespace

void PlotWindow::doCut(bool)
{
    PlotClipboard::cut(*m_plot, backgroundOf(*this));
    m_plot->redrawPage();
}

void PlotWindow::doCopy(bool)
{
    PlotClipboard::copy(*m_plot, backgroundOf(*this));
    // A copy changes nothing on the page: the kept page image repaints it.
    m_plot->update();
}

void PlotWindow::doPaste(bool)
{
    PlotClipboard::paste(*m_plot);
    m_plot->redrawPage();
}
