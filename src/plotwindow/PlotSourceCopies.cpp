#include "plotwindow/PlotSourceCopies.h"

#include "app/core/AppShell.h"
#include "datawindow/DataWindow.h"
#include "plot/Plot.h"
#include "plotwindow/PlotWindow.h"

#include <QHash>

int copyPlotSourceWindows(PlotWindow *plotWindow)
{
    AppShell *app = appShell();
    Plot *plot = plotWindow ? plotWindow->plot() : nullptr;
    if (!app || !plot)
        return 0;
    QHash<qint32, qint32> copyOf;
    int made = 0;
    for (PlotDataSelectionEntry &entry : plot->dataSelection.entries) {
        const qint32 source = entry.dataWindowId;
        if (!copyOf.contains(source)) {
            WindowBase *window = app->windowById(WindowKind::Data, source);
            auto *copy = qobject_cast<DataWindow *>(window ? app->createDataWindowCopy(window, false, true) : nullptr);
            if (copy) {
                copy->setPlotDataCopy(true);
                plot->privateDataWindows.append(copy);
                ++made;
            }
            copyOf.insert(source, copy ? copy->windowId() : source);
        }
        entry.setWindow(copyOf.value(source));
    }
    return made;
}
