#include "plotwindow/PlotSourceCopies.h"

#include "core/AppShell.h"
#include "datawindow/DataWindow.h"
#include "plot/Plot.h"
#include "plotwindow/PlotWindow.h"

#include <QHash>

#include <algorithm>

int copyPlotSourceWindows(PlotWindow *plotWindow, bool hideWindow)
{
    AppShell *app = appShell();
    Plot *plot = plotWindow ? plotWindow->plot() : nullptr;
    if (!app || !plot)
        return 0;
    plot->ownDataReleased = false;
    plot->selfContained = true;
    const bool ownsData = plot->hasOwnData
                          && std::any_of(plot->privateDataWindows.cbegin(), plot->privateDataWindows.cend(),
                                         [](const QPointer<DataWindow> &w) { return !w.isNull(); });
    if (ownsData)
        return 0;
    int made = 0;
    {
        QHash<qint32, qint32> copyOf;
        for (PlotDataSelectionEntry &entry : plot->dataSelection.entries) {
            const qint32 source = entry.dataWindowId;
            if (!copyOf.contains(source)) {
                WindowBase *window = app->windowById(WindowKind::Data, source);
                auto *copy = qobject_cast<DataWindow *>(
                    window ? app->createDataWindowCopy(window, NewWindowFlag::ReportLimit) : nullptr);
                if (!copy)
                    break;
                copy->setPlotDataCopy(true);
                plot->privateDataWindows.append(copy);
                plot->hasOwnData = true;
                ++made;
                copyOf.insert(source, copy->windowId());
            }
            entry.setWindow(copyOf.value(source));
        }
    }
    if (hideWindow)
        app->hideWindow(plotWindow);
    return made;
}
