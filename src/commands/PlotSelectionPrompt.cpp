#include "commands/PlotSelectionPrompt.h"

#include "app/ZPApplication.h"
#include "core/AppServices.h"
#include "data/DataTableCellRange.h"
#include "datawindow/DataWindow.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotTypes.h"

#include <algorithm>

namespace {

// ErrorStrings
constexpr int NoDataMessage = 117;
constexpr int BothXMessage = 118;
constexpr int BothYMessage = 122;
constexpr int NeedYMessage = 124;

PlotSelectionPrompt::Prompt &installedPrompt()
{
    static PlotSelectionPrompt::Prompt prompt;
    return prompt;
}

// The columns of the window that the user picked: those of a multi-cell
// selection, else all of them.
QVector<int> pickedColumns(const DataWindow &w)
{
    const Worksheet &sheet = *w.worksheet();
    int first = 0;
    int last = sheet.columnCount() - 1;
    if (sheet.hasMultiCellSelection()) {
        const DataTableCellRange r = sheet.selectionRange();
        first = std::max(0, r.startColumn);
        last = std::min(last, r.endColumn);
    }
    QVector<int> columns;
    for (int c = first; c <= last && columns.size() < PlotDataSelectionEntry::MaxColumns; ++c)
        columns.append(c);
    return columns;
}

bool standardPrompt(const PlotSelectionRequest &request, PlotDataSelection &selection, int &replaceChoice)
{
    replaceChoice = 0;
    if (!selection.isEmpty())
        return true;
    auto *app = ZPApplication::instance();
    const DataWindow *w = app && !request.windowIds.isEmpty() ? app->dataWindowById(request.windowIds.first())
                                                              : nullptr;
    if (!w) {
        showMessage(NoDataMessage);
        return false;
    }
    return PlotSelectionPrompt::proposeFromColumns(request.plotType, w->windowId(), pickedColumns(*w), selection);
}

bool appendGroup(PlotDataSelection &selection, int windowId, const QVector<int> &columns, int secondFrom,
                 bool secondX)
{
    if (!selection.appendEntry(windowId))
        return false;
    PlotDataSelectionEntry &e = selection.entries[selection.count() - 1];
    for (int i = 0; i < columns.size(); ++i)
        e.appendColumn(columns.at(i), qint16(secondFrom >= 0 && i >= secondFrom ? 1 : 0));
    if (secondX)
        e.groupWord = qint32(0x80000000u);
    return true;
}

} // namespace

bool PlotSelectionPrompt::run(const PlotSelectionRequest &request, PlotDataSelection &selection,
                              int &replaceChoice)
{
    if (installedPrompt())
        return installedPrompt()(request, selection, replaceChoice);
    return standardPrompt(request, selection, replaceChoice);
}

void PlotSelectionPrompt::setPrompt(Prompt prompt)
{
    installedPrompt() = std::move(prompt);
}

bool PlotSelectionPrompt::proposeFromColumns(int plotType, int windowId, const QVector<int> &columns,
                                             PlotDataSelection &selection)
{
    const int n = int(columns.size());
    selection.clearAll();
    if (n == 0) {
        showMessage(NoDataMessage);
        return false;
    }
    auto fail = [&selection](int message) {
        selection.clearAll();
        showMessage(message);
        return false;
    };
    using namespace PlotType;
    switch (plotType) {
    case Histogram: case Box: case Probability: case Percentile: case Dot: case SummaryColumn:
        // Y columns only.
        appendGroup(selection, windowId, columns.mid(0, PlotDataSelection::MaxVariables), -1, false);
        return true;
    case Pie: case StackColumn: case Column: case HorizontalBar: case StackBar: case Fill:
        // One group; Pie takes one Y.
        if (n < 2)
            return fail(NeedYMessage);
        appendGroup(selection, windowId, columns.mid(0, plotType == Pie ? 2 : 100), -1, false);
        return true;
    case FloatingColumn: case FloatingBar:
        if (n < 3)
            return fail(NeedYMessage);
        appendGroup(selection, windowId, columns, -1, false);
        return true;
    case DoubleY: case DoubleYColumn: case DoubleYBar: case Bubble:
        // X, one Y1, then the second list (Bubble: one size column).
        if (n < 3)
            return fail(BothYMessage);
        appendGroup(selection, windowId, columns.mid(0, plotType == Bubble ? 3 : 100), 2, false);
        return true;
    case DoubleX: case DoubleXY:
        // An X1 group and an X2 group: the first half of the columns and the
        // second, each led by its X; Double XY's second group plots on Y2.
        if (n < 4)
            return fail(BothXMessage);
        appendGroup(selection, windowId, columns.mid(0, n / 2), -1, false);
        appendGroup(selection, windowId, columns.mid(n / 2), plotType == DoubleXY ? 1 : -1, true);
        return true;
    case Line: case Scatter: case Polar: case XYProbability: case HighLow: case Step:
        if (n < 2)
            return fail(NeedYMessage);
        appendGroup(selection, windowId, columns, -1, false);
        return true;
    default:
        return fail(NoDataMessage);
    }
}
