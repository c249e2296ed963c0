#include "plot/PlotDataSelection.h"

qint32 PlotDataSelection::dataWindowIdAt(int i) const
{
    return i >= 0 && i < entries.size() ? entries.at(i).dataWindowId : -1;
}

int PlotDataSelection::entriesNaming(qint32 dataWindowId) const
{
    int n = 0;
    for (const PlotDataSelectionEntry &e : entries) {
        if (e.dataWindowId == dataWindowId)
            ++n;
    }
    return n;
}
