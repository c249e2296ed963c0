/*
 * Reports text columns that a plot type cannot draw, and saves and restores the entries' first
 * rows. checkTextColumns() runs its tests in a fixed order and stops at the first failure, so one
 * call shows at most one message. Entries whose window is gone are passed over when column types
 * are read.
 */
#include "plot/PlotDataSelection.h"

#include "core/AppServices.h"
#include "data/AbstractDataColumn.h"
#include "data/Worksheet.h"
#include "plot/PlotTypes.h"

#include <algorithm>

namespace {

constexpr int TextNotIndependentMessage = 125;
constexpr int OneTextColumnMessage = 126;
constexpr int TextInThisTypeMessage = 127;

bool isTextColumn(const Worksheet &w, int column)
{
    // clampColumn() answers 0 even for an empty sheet, where no such column exists.
    if (w.columnCount() < 1)
        return false;
    const DataColumnPtr c = w.column(PlotDataSelection::clampColumn(column, w.columnCount()));
    return c && c->type() == AbstractDataColumn::TextType;
}

bool typeRefusesTextX(int plotType)
{
    switch (plotType) {
    case PlotType::Histogram: case PlotType::Box: case PlotType::Probability: case PlotType::Polar:
    case PlotType::Percentile: case PlotType::XYProbability: case PlotType::Dot: case PlotType::SummaryColumn:
        return true;
    default:
        return false;
    }
}

} // namespace

bool PlotDataSelection::checkTextColumns(int plotType) const
{
    const bool secondGroupChecked = plotType == PlotType::DoubleX || plotType == PlotType::DoubleXY;
    for (int i = 0; i < count(); ++i) {
        if (isSecondXGroup(i) && !secondGroupChecked)
            continue;
        const Worksheet *w = sheetOf(i);
        if (!w)
            continue;
        const PlotDataSelectionEntry &e = entries[i];
        const int used = e.usedColumns();
        // Slot 0 is left to the group tests below, where text can be allowed.
        for (int slot = 1; slot < used; ++slot) {
            if (isTextColumn(*w, e.columns[size_t(slot)])) {
                showMessage(TextNotIndependentMessage);
                return true;
            }
        }
    }
    for (int group = 0; group < (secondGroupChecked ? 2 : 1); ++group) {
        int entryCount = 0;
        // A single entry with a text X column passes; a second entry in its group, even with a
        // numeric X, makes it fail.
        if (hasTextXColumn(group, entryCount) && entryCount > 1) {
            showMessage(OneTextColumnMessage);
            return true;
        }
    }
    // Group 0 is enough, as neither Double X nor Double XY is among the refusing types.
    if (typeRefusesTextX(plotType) && hasTextXColumn(0)) {
        showMessage(TextInThisTypeMessage);
        return true;
    }
    return false;
}

QVector<int> PlotDataSelection::saveFirstRows() const
{
    QVector<int> rows;
    rows.reserve(count());
    for (const PlotDataSelectionEntry &e : entries)
        rows.append(e.firstRow);
    return rows;
}

void PlotDataSelection::restoreFirstRows(const QVector<int> &firstRows)
{
    // Bounded by the slots, not by count(), so the rows also return to entries that reset() has
    // put out of use meanwhile.
    const int n = std::min(int(firstRows.size()), int(MaxEntries));
    for (int i = 0; i < n; ++i)
        entries[i].firstRow = firstRows.at(i);
}
