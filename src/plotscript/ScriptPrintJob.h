#pragma once

#include <QPainter>

#include <functional>
#include <memory>

class PlotWindow;
class QPrinter;

// The printer of one plot-script run: a high-resolution printer on the
// application's page set-up of plots, and one print job whose pages are
// the plots (or layout pages) the run prints, so that a run printing to a
// file writes every page into it. The job ends with the object.
class ScriptPrintJob
{
public:
    ScriptPrintJob();
    ~ScriptPrintJob();
    ScriptPrintJob(const ScriptPrintJob &) = delete;
    ScriptPrintJob &operator=(const ScriptPrintJob &) = delete;

    QPrinter &printer() { return *m_printer; }

    // The window's plot on the next page; true when the printer could not
    // be painted on.
    bool printWindow(PlotWindow *window);
    // Pages printed so far.
    int pageCount() const { return m_pages; }

    // Tests see each window as its page is printed (an empty function
    // removes the observer).
    using PageObserver = std::function<void(PlotWindow *window)>;
    static void setPageObserver(PageObserver observer);

private:
    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter;
    int m_pages = 0;
    bool m_failed = false;
};
