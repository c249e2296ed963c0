/*
 * Builds and clears the category data in the plot settings that a fit works from, sized by the
 * first selection entry and its first column.
 */
#include "plotfit/CategoryFitData.h"

#include "axes/CategoryScaling.h"
#include "data/AbstractDataColumn.h"
#include "data/Worksheet.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotSettings.h"

#include <algorithm>

namespace CategoryFitData {

bool isCategoryType(int t)
{
    return t == PlotType::Column || t == PlotType::HorizontalBar || t == PlotType::DoubleYColumn
        || t == PlotType::DoubleYBar;
}

bool prepare(PlotSettings &s, const PlotDataSelection &sel)
{
    const Worksheet *w = sel.isEmpty() ? nullptr : sel.sheetOf(0);
    if (!w)
        return true;
    const PlotDataSelectionEntry &e = sel.entries[0];
    const DataColumnPtr c = e.usedColumns() > 0 ? w->column(e.columns[0]) : DataColumnPtr();
    // Trailing rows without a valid category are dropped, while gaps further up still count. With
    // rows 2 to 9 and rows 8 and 9 invalid, last stops at 7 and count is 6; with no valid row or
    // no column it is 0.
    int last = e.lastRow;
    while (c && last >= e.firstRow && !c->isValidValue(last))
        --last;
    const int count = c ? std::max(0, last - e.firstRow + 1) : 0;
    CategoryScaling::CategoryOptions options;
    if (s.plotType == PlotType::DoubleYColumn || s.plotType == PlotType::DoubleYBar)
        options |= CategoryScaling::CategoryOption::OnY2;
    CategoryScaling::gatherCategoryData(s, sel, count, options);
    return false;
}

void clear(PlotSettings &s)
{
    s.categories.clear();
    s.clearFitWorkspace();
}

} // namespace CategoryFitData
