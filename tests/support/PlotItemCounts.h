#pragma once

#include "plot/Plot.h"

// The items of one kind in a plot's order list, the two fixed slots left out.
inline int countOfKind(const Plot &plot, int kind)
{
    int n = 0;
    for (int i = 2; i < plot.items.order.size(); ++i)
        if (plot.items.isOrderSlotUsed(i) && plot.items.itemKind(i) == kind)
            ++n;
    return n;
}
