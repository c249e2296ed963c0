#include "plotscript/ScriptPrintJob.h"

#include "plotwindow/PlotWindow.h"

#include <QPrinter>

namespace {

ScriptPrintJob::PageObserver &pageObserver()
{
    static ScriptPrintJob::PageObserver observer;
    return observer;
}

} // namespace

ScriptPrintJob::ScriptPrintJob() : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    PlotWindow::preparePrinter(*m_printer);
}

ScriptPrintJob::~ScriptPrintJob()
{
    if (m_painter.isActive())
        m_painter.end();
}

bool ScriptPrintJob::printWindow(PlotWindow *window)
{
    if (!window || m_failed)
        return true;
    // A job that could not start, or whose next page could not be had, is
    // not tried again for every plot.
    if (!m_painter.isActive())
        m_failed = !m_painter.begin(m_printer.get());
    else
        m_failed = !m_printer->newPage();
    if (m_failed)
        return true;
    window->printPage(m_painter, m_printer.get());
    ++m_pages;
    if (const PageObserver &observer = pageObserver())
        observer(window);
    return false;
}

void ScriptPrintJob::setPageObserver(PageObserver observer)
{
    pageObserver() = std::move(observer);
}
