/*
 * Collects the columns of one data group in the shared groupSelection and copies the group into
 * the script record once it passes the checks. beginGroup clears the selection and makes a first
 * entry, the column methods fill the last entry, and endGroup checks, appends and clears. Slot 0
 * holds the X column for plot types that have one, with the dependents after it. m_entryState
 * tells whether the last entry has nothing, an X or dependents, which decides when a column is
 * refused and when a further X opens a new entry.
 */
#include "plotscript/ScriptGroupBuilder.h"

#include "core/AppServices.h"
#include "core/PlotTypeCodes.h"
#include "core/TextSyntaxChars.h"
#include "plot/PlotTypes.h"
#include "plotscript/PlotScriptState.h"
#include "plotscript/ScriptNumbers.h"

#include <algorithm>

namespace {

// ErrorStrings numbers of the group checks.
constexpr int NeedBothXMessage = 119;
constexpr int NeedXMessage = 120;
constexpr int NeedBothYMessage = 122;
constexpr int TooManyMessage = 123;
constexpr int NeedYMessage = 124;
constexpr int WindowPositionMessage = 147;

constexpr int MaxColumnNumber = 999;
// This is the sign bit of the group word, which is why endGroup finds a second-X entry by testing
// for a negative value.
constexpr qint32 SecondXGroupBit = qint32(0x80000000u);

int plotType()
{
    return plotScriptState().scriptRecord.templateValue;
}

PlotDataSelection &selection()
{
    return plotScriptState().groupSelection;
}

PlotDataSelectionEntry &currentEntry()
{
    // With no entry counted yet the index falls back to 0 instead of becoming -1.
    PlotDataSelection &s = selection();
    return s.entries[std::max(0, s.count() - 1)];
}

// A column number outside 0..999 points the error at the text.
bool badColumn(double value, int &column)
{
    // Truncation comes before the range check, so 999.9 passes as column 999 and -0.5 as column 0.
    column = scriptInt(value);
    if (column < 0 || column > MaxColumnNumber) {
        setPlotScriptError();
        return true;
    }
    return false;
}

// Zeroes what the builder may have written into the used entries and
// counts them out. The builder writes only the window words, the group word
// and the slots below each entry's column count, so the selection's slots
// are all zero again afterwards without rewriting the whole selection for
// every group. The state's selection starts zeroed and only the builder
// counts entries out of it.
void clearUsedEntries(PlotDataSelection &s)
{
    for (PlotDataSelectionEntry &e : s.entries) {
        const size_t used = size_t(e.usedColumns());
        std::fill_n(e.columns.begin(), used, qint16(0));
        std::fill_n(e.columnFlags.begin(), used, qint16(0));
        e.dataWindowId = 0;
        e.columnCount = 0;
        e.secondWindowId = 0;
        e.groupWord = 0;
    }
    s.reset();
}

// Answers true, the failure value, so that a caller can show its message and leave in one
// statement.
bool refuse(int message)
{
    showMessage(message);
    return true;
}

} // namespace

bool ScriptGroupBuilder::plotTypeHasXVariable(int type)
{
    // A type not listed here counts as having an X column, so a new type without one must be
    // added.
    switch (type) {
    case PlotType::Histogram:
    case PlotType::Box:
    case PlotType::Probability:
    case PlotType::Percentile:
    case PlotType::Dot:
    case PlotType::SummaryColumn: return false;
    default: return true;
    }
}

bool ScriptGroupBuilder::hasTwoXAxes(int type)
{
    return type == PlotType::DoubleX || type == PlotType::DoubleXY;
}

bool ScriptGroupBuilder::holdsOneEntry(int type)
{
    switch (type) {
    case PlotType::Pie:
    case PlotType::StackColumn:
    case PlotType::Column:
    case PlotType::HorizontalBar:
    case PlotType::StackBar:
    case PlotType::DoubleYColumn:
    case PlotType::DoubleYBar:
    case PlotType::FloatingColumn:
    case PlotType::FloatingBar: return true;
    default: return false;
    }
}

bool ScriptGroupBuilder::needsSecondAxisColumn(int type)
{
    // For these types endGroup wants at least one column past slot 0 with its flag set, as a Y2
    // column has.
    return plotTypeHasSecondY(type) || type == PlotType::Bubble;
}

void ScriptGroupBuilder::startStatement()
{
    m_windowPosition = 1;
    m_entryState = NoColumns;
    m_legendCount = 0;
}

bool ScriptGroupBuilder::beginGroup()
{
    // A group left open by a statement that failed is cleared here.
    clearUsedEntries(selection());
    m_legendCount = 0;
    return startGroupEntry();
}

bool ScriptGroupBuilder::startGroupEntry()
{
    PlotDataSelection &s = selection();
    m_entryState = NoColumns;
    // The one entry of these types is counted once; later entries of the
    // group would not be counted, so they are not made.
    if (holdsOneEntry(plotType()) && s.count() > 0)
        return false;
    // Slots past the count are all zero (see clearUsedEntries).
    PlotDataSelectionEntry *e = s.entries.takeNext();
    if (!e)
        return refuse(TooManyMessage);
    e->columnCount = 0;
    e->dataWindowId = -m_windowPosition;
    e->secondWindowId = -1;
    return false;
}

// Adds one column to the last entry; beginGroup must have made that entry. After an X a second X
// is refused because the first has no dependents yet, while an X after dependents starts a new
// entry at the current window position.
bool ScriptGroupBuilder::addGroupColumn(ColumnKind kind, double value)
{
    PlotScriptState &state = plotScriptState();
    const int type = state.scriptRecord.templateValue;
    const bool twoX = hasTwoXAxes(type);
    const bool hasX = plotTypeHasXVariable(type);
    if (m_entryState == NoColumns) {
        if (twoX ? (kind != XColumn && kind != X2Column) : (hasX && kind != XColumn))
            return refuse(NeedXMessage);
    }
    int column = 0;
    if (badColumn(value, column))
        return true;

    if (kind == XColumn || (kind == X2Column && twoX)) {
        if (!hasX) {
            setPlotScriptError();
            return true;
        }
        if (m_entryState == HasXColumn)
            return refuse(NeedYMessage);
        if (m_entryState == HasDependents && startGroupEntry())
            return true;
        PlotDataSelectionEntry &e = state.groupSelection.entries[state.groupSelection.count() - 1];
        // A one-entry type's second X replaces the X of its one entry; the
        // count stays, so that no slot is left that no option filled.
        if (e.columnCount == 0)
            e.columnCount = 1;
        e.columns[0] = qint16(column);
        e.columnFlags[0] = 0;
        if (kind == X2Column)
            e.groupWord |= SecondXGroupBit;
        m_entryState = HasXColumn;
        return false;
    }

    PlotDataSelectionEntry &e = state.groupSelection.entries[state.groupSelection.count() - 1];
    const int slot = e.usedColumns();
    if (slot >= PlotDataSelectionEntry::MaxColumns)
        return refuse(TooManyMessage);
    e.columns[size_t(slot)] = qint16(column);
    // An X2 column gets this far only on a type without two X axes, where it counts as a dependent
    // on the second axis.
    e.columnFlags[size_t(slot)] = (kind == Y2Column || kind == X2Column) ? 1 : 0;
    e.columnCount = qint16(slot + 1);
    m_entryState = HasDependents;
    return false;
}

bool ScriptGroupBuilder::addGroupColumnRange(ColumnKind kind, double firstValue, double lastValue)
{
    int first = 0;
    int last = 0;
    // Both ends are checked before a slot is written, so a bad number leaves the entry as it was.
    if (badColumn(firstValue, first) || badColumn(lastValue, last))
        return true;
    m_entryState = HasDependents;
    PlotDataSelectionEntry &e = currentEntry();
    const qint16 flag = kind == Y2Column ? 1 : 0;
    const int step = last < first ? -1 : 1;
    int slot = e.usedColumns();
    // The loop ends at last or when the slots run out: 5 to 3 stores 5, 4, 3, and with 98 of the
    // 100 slots used only 5 and 4 go in.
    for (int c = first; slot < PlotDataSelectionEntry::MaxColumns; c += step) {
        e.columns[size_t(slot)] = qint16(c);
        e.columnFlags[size_t(slot)] = flag;
        ++slot;
        if (c == last)
            break;
    }
    e.columnCount = qint16(slot);
    return false;
}

bool ScriptGroupBuilder::selectWindow(double value)
{
    // Written as a negated comparison so that NaN is refused too.
    if (!(value >= 1))
        return refuse(WindowPositionMessage);
    // Saturated, so that the negated position always fits a window word.
    m_windowPosition = scriptInt(value);
    PlotDataSelectionEntry &e = currentEntry();
    // An entry without columns takes the new window at once. One that has columns keeps its
    // window; a type without X then starts a new entry here, and a type with X waits for the next
    // X column to do so.
    if (e.columnCount == 0) {
        e.dataWindowId = -m_windowPosition;
        return false;
    }
    if (!plotTypeHasXVariable(plotType()))
        return startGroupEntry();
    return false;
}

bool ScriptGroupBuilder::addTitle(const QString &title)
{
    QVector<QString> &titles = plotScriptState().scriptRecord.titles;
    if (titles.size() >= PlotScriptRecord::MaxTexts)
        return PlotScriptRecord::refuseTextBeyondLimit();
    titles.append(title);
    return false;
}

bool ScriptGroupBuilder::addGroupLegend(const QString &legend)
{
    QVector<QString> &legends = plotScriptState().scriptRecord.legends;
    // The count restarts with each group, so this group's first legend does not join the text of
    // the group before.
    if (m_legendCount == 0 || legends.isEmpty()) {
        if (legends.size() >= PlotScriptRecord::MaxTexts)
            return PlotScriptRecord::refuseTextBeyondLimit();
        legends.append(legend);
    } else {
        legends.last() += textSyntaxChars()->groupSeparator + legend;
    }
    ++m_legendCount;
    return false;
}

bool ScriptGroupBuilder::endGroup()
{
    PlotScriptState &state = plotScriptState();
    PlotDataSelection &s = selection();
    const int type = plotType();
    const bool hasX = plotTypeHasXVariable(type);
    const bool needsSecond = needsSecondAxisColumn(type);
    bool failed = false;
    bool hasSecondColumn = false;
    bool anySecondX = false;
    bool anyFirstX = false;
    int total = 0;
    for (const PlotDataSelectionEntry &e : s.entries) {
        const int n = e.usedColumns();
        if (needsSecond && n >= 2) {
            for (int slot = 1; slot < n && !hasSecondColumn; ++slot)
                hasSecondColumn = e.columnFlag(slot);
        }
        if (e.groupWord < 0)
            anySecondX = true;
        else
            anyFirstX = true;
        // With an X type, an entry of one column gives 0 and fails for lack of a Y, while an entry
        // of no columns gives -1 and is passed over without a message.
        const int dependents = n - (hasX ? 1 : 0);
        if (hasX && dependents == 0) {
            showMessage(NeedYMessage);
            failed = true;
        }
        if (dependents > 0)
            total += dependents;
    }
    // A type with X may have one dependent more than MaxVariables, a type without X may not.
    if (total > PlotDataSelection::MaxVariables + 1 || (total == PlotDataSelection::MaxVariables + 1 && !hasX)) {
        showMessage(TooManyMessage);
        clearUsedEntries(s);
        return true;
    }
    if (needsSecond && !hasSecondColumn) {
        showMessage(NeedBothYMessage);
        failed = true;
    } else if (hasTwoXAxes(type) && (!anySecondX || !anyFirstX)) {
        showMessage(NeedBothXMessage);
        failed = true;
    }
    // A group without dependents that broke no rule is dropped and still counts as success.
    if (!failed && total > 0) {
        if (state.scriptRecord.groups.size() >= PlotScriptRecord::MaxGroups)
            failed = PlotScriptRecord::refuseGroupBeyondLimit();
        else
            state.scriptRecord.groups.append(s);
    }
    clearUsedEntries(s);
    return failed;
}
