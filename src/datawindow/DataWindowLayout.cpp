/*
 * Gives a stored window view its default state and holds stored window sizes to the allowed range.
 */
#include "datawindow/DataWindowLayout.h"

#include "core/AppServices.h"
#include "data/DataWindowDefaults.h"

DataWindowLayout::DataWindowLayout(int startColumn) : startColumn(startColumn)
{
    reset();
}

QRect DataWindowLayout::storedWindowRect(qint64 width, qint64 height)
{
    // Bounded in 64 bits before the cast to int: 40000 becomes 32767 and -5 becomes 0.
    return QRect(0, 0, int(qBound<qint64>(0, width, MaxWindowSide)), int(qBound<qint64>(0, height, MaxWindowSide)));
}

// startColumn is left alone, and showToolStrip comes from the application's defaults, not the
// member initializer.
void DataWindowLayout::reset()
{
    note.clear();
    windowRect = QRect();
    columnCount = 0;
    rowCount = 0;
    horizontalSplit = false;
    verticalSplit = false;
    showToolStrip = dataWindowDefaults()->showToolStrip;
    expandedHeader = false;
    horizontalSplitPosition = 0;
    verticalSplitPosition = 0;
    paneScrollPositions = QVector<QPoint>(PaneCount);
    columnWidths.clear();
    rowHeights.clear();
    fonts = MacFontTable();
    currentCell = DataTableCell();
}
