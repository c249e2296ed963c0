#include "plot/MarkerMenuIndex.h"

#include <QtGlobal>

int markerTypeForMenuIndex(int menuIndex)
{
    // The menu shows the markers in an order of its own: a few types are
    // moved forward, so the rest are shifted by one.
    const int i = qBound(0, menuIndex, 60);
    if (i <= 9)
        return i;
    if (i == 10)
        return 22;
    if (i <= 20)
        return i - 1;
    if (i == 21)
        return 23;
    if (i == 22)
        return 20;
    if (i <= 58)
        return i + 1;
    if (i == 59)
        return 21;
    return 0;
}
