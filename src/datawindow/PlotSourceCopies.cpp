/*
 * Gives a plot its own copies of the data windows that its selection entries refer to, points the
 * entries at the copies and returns how many were made.
 */
#include "datawindow/PlotSourceCopies.h"

#include "app/ZPApplication.h"
#include "datawindow/DataWindow.h"
#include "plot/Plot.h"
#include "plotwindow/PlotWindow.h"

#include <QHash>

int copyPlotSourceWindows(PlotWindow *plotWindow)
{
    ZPApplication *app = ZPApplication::instance();
    Plot *plot = plotWindow ? plotWindow->plot() : nullptr;
    if (!app || !plot)
        return 0;
    // Entries that share a source share its copy: ids 3, 3, 5 lead to two copies, not three.
    QHash<qint32, qint32> copyOf;
    int made = 0;
    for (PlotDataSelectionEntry &entry : plot->dataSelection.entries) {
        const qint32 source = entry.dataWindowId;
        if (!copyOf.contains(source)) {
            DataWindow *window = app->dataWindowById(source);
            DataWindow *copy = window ? app->createDataWindowCopy(window, false, true) : nullptr;
            if (copy) {
                copy->setPlotDataCopy(true);
                plot->privateDataWindows.append(copy);
                ++made;
            }
            // A source that could not be copied maps to itself, so its entries keep their id and
            // no second attempt is made.
            copyOf.insert(source, copy ? copy->windowId() : source);
        }
        entry.dataWindowId = copyOf.value(source);
    }
    return made;
}
