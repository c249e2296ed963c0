#include "axes/PlotRebuildWork.h"

PlotRebuildWork::PlotRebuildWork(int entries)
    : rowCounts(entries, QVector<int>(RowCountColumns, 0))
    , binCounts(BinVariables, QVector<int>(BinSlots, 0))
    , variableStats(StatVariables, std::array<double, StatValues>{})
{
    ALimits empty;
    empty.minimum = Huge;
    empty.maximum = -Huge;
    extents.x = empty;
    extents.y = empty;
    extents.x2 = empty;
    extents.y2 = empty;
}

int PlotRebuildWork::rowCount(int entry, int column) const
{
    if (entry < 0 || entry >= rowCounts.size() || column < 0 || column >= RowCountColumns)
        return 0;
    return rowCounts.at(entry).at(column);
}
