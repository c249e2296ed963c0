#include "datawindow/DataWindowLayout.h"

#include "core/AppServices.h"
#include "data/DataWindowDefaults.h"

DataWindowLayout::DataWindowLayout(int startColumn) : startColumn(startColumn)
{
    reset();
}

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
