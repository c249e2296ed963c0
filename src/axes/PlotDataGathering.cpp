#include "axes/PlotDataGathering.h"

#include "data/AbstractDataColumn.h"
#include "data/Worksheet.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotTypes.h"

#include <algorithm>

namespace {

// The column of a slot, null when the index lies outside the window.
const AbstractDataColumn *columnAt(const Worksheet &w, int column)
{
    if (column < 0 || column >= w.columnCount())
        return nullptr;
    return w.column(column).data();
}

// The last valid row from last down to first; first - 1 when none.
int lastValidRow(const AbstractDataColumn &c, int first, int last)
{
    int r = last;
    while (r >= first && !c.isValidValue(r))
        --r;
    return r;
}

void setCount(QVector<int> &counts, int column, int count)
{
    if (column >= 0 && column < counts.size())
        counts[column] = std::max(count, 0);
}

} // namespace

void gatherPlotData(int plotType, PlotDataSelection &selection, QVector<QVector<int>> &rowCounts)
{
    const bool takesX = plotTypeTakesXVariables(plotType);
    const int n = std::min(selection.count(), int(rowCounts.size()));
    for (int e = 0; e < n; ++e) {
        const Worksheet *w = selection.sheetOf(e);
        if (!w)
            continue;
        PlotDataSelectionEntry &entry = selection.entries[e];
        QVector<int> &counts = rowCounts[e];
        const int F = entry.firstRow;
        const int L = entry.lastRow;
        const int used = entry.usedColumns();
        if (takesX) {
            if (used < 1)
                continue;
            const int x = entry.columns[0];
            const AbstractDataColumn *c = columnAt(*w, x);
            if (!c)
                continue;
            int R = F;
            while (R <= L && !c->isValidValue(R))
                ++R;
            entry.firstRow = std::min(L, R);
            const int E = lastValidRow(*c, entry.firstRow, L);
            setCount(counts, x, E - entry.firstRow + 1);
        } else {
            for (int slot = 0; slot < used; ++slot) {
                const int column = entry.columns[size_t(slot)];
                const AbstractDataColumn *c = columnAt(*w, column);
                if (!c)
                    continue;
                setCount(counts, column, lastValidRow(*c, F, L) - F + 1);
            }
        }
    }
}
