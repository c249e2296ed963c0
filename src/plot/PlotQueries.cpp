#include "plot/PlotQueries.h"

#include "data/AbstractDataColumn.h"
#include "data/Worksheet.h"
#include "plot/AxisFrame.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotSettings.h"
#include "plot/PlotTypes.h"

#include <algorithm>

namespace {

constexpr int XAxis = 0;
constexpr int YAxis = 1;
constexpr int Y2Axis = 2;
constexpr int X2Axis = 3;

// The answer of a date/time column, false for any other column.
bool dateFormatOf(const DataColumnPtr &column, short &code, bool &usesTimeCode)
{
    if (!column || column->type() != AbstractDataColumn::TimeType)
        return false;
    usesTimeCode = column->info.usesTimeFormat();
    code = usesTimeCode ? column->info.timeFormat : column->info.dateFormat;
    return true;
}

} // namespace

bool PlotQueries::takesXVariables(const PlotSettings &s)
{
    return plotTypeTakesXVariables(s.plotType);
}

bool PlotQueries::addValuesApplies(const PlotSettings &s)
{
    return plotTypeAddsValues(s.plotType);
}

bool PlotQueries::errorBarsApply(const PlotSettings &s, const PlotDataSelection &selection)
{
    return !selection.isEmpty() && plotTypeTakesErrorBars(s.plotType);
}

bool PlotQueries::overlayMarkersApplies(const PlotSettings &s, const PlotDataSelection &selection)
{
    const int t = s.plotType;
    return (t == PlotType::Box || t == PlotType::Percentile || t == PlotType::SummaryColumn)
        && !selection.anyColumnFlagged();
}

bool PlotQueries::hasErrorBars(const PlotSettings &s, const PlotDataSelection &selection)
{
    if (selection.isEmpty())
        return false;
    const int n = std::min(selection.variableColumnCount(s.plotType), int(s.errorBars.size()));
    for (int i = 0; i < n; ++i)
        if (s.errorBars.at(i).firstOn || s.errorBars.at(i).secondOn)
            return true;
    return false;
}

bool PlotQueries::dateColumnFormatForAxis(const PlotSettings &s, const PlotDataSelection &selection, int axis,
                                          short &code, bool &usesTimeCode)
{
    code = 0;
    usesTimeCode = false;
    if (selection.isEmpty() || axis < XAxis || axis > X2Axis || !AxisFrame::axisAcceptsDates(s, axis))
        return false;

    if (axis == YAxis || axis == Y2Axis) {
        const bool wantFlagged = axis == Y2Axis;
        const int firstSlot = plotTypeHasNoXColumn(s.plotType) ? 0 : 1;
        for (int i = 0; i < selection.count(); ++i) {
            const Worksheet *w = selection.sheetOf(i);
            if (!w)
                continue;
            const PlotDataSelectionEntry &e = selection.entries[i];
            const int used = e.usedColumns();
            for (int slot = firstSlot; slot < used; ++slot) {
                if (e.columnFlag(slot) != wantFlagged)
                    continue;
                if (w->columnCount() < 1)
                    break;
                const int c = PlotDataSelection::clampColumn(e.columns[size_t(slot)], w->columnCount());
                if (dateFormatOf(w->column(c), code, usesTimeCode))
                    return true;
            }
        }
        return false;
    }

    const bool secondGroup = axis == X2Axis;
    for (int i = 0; i < selection.count(); ++i) {
        if (selection.isSecondXGroup(i) != secondGroup)
            continue;
        const Worksheet *w = selection.sheetOf(i);
        if (!w || w->columnCount() < 1)
            return false;
        const int c = PlotDataSelection::clampColumn(selection.entries[i].columns[0], w->columnCount());
        return dateFormatOf(w->column(c), code, usesTimeCode);
    }
    return false;
}
