// The plot's private copies of its source data windows.

#include "plot/Plot.h"

#include "core/AppServices.h"
#include "core/AppShell.h"
#include "datawindow/DataWindow.h"

#include <algorithm>

void Plot::addOwnDataWindow(DataWindow *window)
{
    hasOwnData = true;
    if (window && !privateDataWindows.contains(window))
        privateDataWindows.append(window);
}

void Plot::clearOwnDataList()
{
    hasOwnData = false;
    privateDataWindows.clear();
}

QVector<int> Plot::ownDataWindowIds() const
{
    QVector<int> ids;
    for (const QPointer<DataWindow> &w : privateDataWindows) {
        if (w)
            ids.append(w->windowId());
    }
    return ids;
}

bool Plot::hasOwnDataWindows() const
{
    return hasOwnData && std::any_of(privateDataWindows.cbegin(), privateDataWindows.cend(),
                                     [](const QPointer<DataWindow> &w) { return !w.isNull(); });
}

bool Plot::extractOwnData()
{
    if (!hasOwnData && privateDataWindows.isEmpty())
        return true;
    // The plot will draw from ordinary windows that the user edits, so it
    // becomes the current plot; the one that was keeps what it draws now.
    AppShell *app = appShell();
    if (app && ownerPlotWindowId != -1)
        app->makeCurrentPlotWindow(ownerPlotWindowId);
    ownDataReleased = true;
    // Showing a window may reach back to the plot: the list goes first.
    const QVector<QPointer<DataWindow>> windows = privateDataWindows;
    privateDataWindows.clear();
    hasOwnData = false;
    for (const QPointer<DataWindow> &w : windows) {
        if (!w)
            continue;
        w->setPlotDataCopy(false);
        w->setModifiedFlag(true);
        w->showTheWindow();
    }
    return true;
}

int Plot::showPlotData()
{
    if (hasOwnData || !privateDataWindows.isEmpty()) {
        extractOwnData();
        return dataSelection.count();
    }
    if (dataSelection.count() == 0) {
        appBeep();
        return 0;
    }
    AppShell *app = appShell();
    for (const PlotDataSelectionEntry &entry : dataSelection.entries) {
        if (WindowBase *w = app ? app->windowById(WindowKind::Data, entry.dataWindowId) : nullptr)
            w->showTheWindow();
    }
    return dataSelection.count();
}
