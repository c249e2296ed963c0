#include "plotwindow/PlotSourceCopies.h"

#include "core/AppShell.h"
#include "datawindow/DataWindow.h"
#include "plot/Plot.h"
#include "plotwindow/PlotWindow.h"

#include <QHash>

int copyPlotSourceWindows(PlotWindow *plotWindow, bool hideWindow)
{
    AppShell *app = appShell();
    Plot *plot = plotWindow ? plotWindow->plot() : nullptr;
    if (!app || !plot)
        return 0;
    plot->ownDataReleased = false;
    plot->selfContained = true;
    if (plot->hasOwnDataWindows())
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
                plot->addOwnDataWindow(copy);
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
