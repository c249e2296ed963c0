#pragma once

#include <QtGlobal>

// One plotted variable as the fit dialogs and the fit exports name it: its
// data window, its X and Y columns and its rows.
struct FitDataRef
{
    qint32 dataWindowId = -1;
    qint32 xColumn = 0;
    qint32 yColumn = 0;
    qint32 firstRow = 0;
    qint32 lastRow = 0;
};
