#pragma once

#include "axes/PlotRebuildWork.h"
#include "data/AbstractDataColumn.h"
#include "data/Worksheet.h"
#include "plot/PlotDataSelection.h"

#include <algorithm>

// One variable of the plot types that draw each further column of a
// selection entry against its slot-0 column: its entry and slot, its
// number, and its two columns (null when a column is gone). The rows are
// those of the slot-0 column's count from the entry's first row, within
// both columns; set only when both columns are there.
struct XYVariableSlot
{
    int entry = 0;
    int slot = 0;
    int number = 0;
    const Worksheet *sheet = nullptr;
    const AbstractDataColumn *x = nullptr;
    const AbstractDataColumn *y = nullptr;
    int yColumn = 0;
    int firstRow = 0;
    int endRow = 0;   // one past the last
};

// Walks the variables in entry and column order: an entry whose window is
// gone or that has fewer than two columns is skipped without a number;
// each further slot takes the counter's number, and the counter is
// advanced after visit, whether the variable is drawn or not, up to
// maxVariables.
template <class Visit>
void walkXYVariables(const PlotDataSelection &selection, const PlotRebuildWork &work, int maxVariables,
                     int &counter, Visit visit)
{
    const auto columnOf = [](const Worksheet &w, int c) { return w.isValidColumn(c) ? w.column(c).data() : nullptr; };
    for (int e = 0; e < selection.count() && counter < maxVariables; ++e) {
        const Worksheet *w = selection.sheetOf(e);
        const PlotDataSelectionEntry &entry = selection.entries[e];
        const int columns = entry.usedColumns();
        if (!w || columns < 2)
            continue;
        const AbstractDataColumn *x = columnOf(*w, entry.columns[0]);
        for (int k = 1; k < columns && counter < maxVariables; ++k) {
            XYVariableSlot v;
            v.entry = e;
            v.slot = k;
            v.number = counter;
            v.sheet = w;
            v.x = x;
            v.yColumn = entry.columns[k];
            v.y = columnOf(*w, v.yColumn);
            if (v.x && v.y) {
                v.firstRow = std::max(0, int(entry.firstRow));
                const qint64 end = qint64(entry.firstRow) + work.rowCount(e, entry.columns[0]);
                v.endRow = int(std::min<qint64>(end, std::min(v.x->rowCount(), v.y->rowCount())));
            }
            visit(v);
            ++counter;
        }
    }
}
