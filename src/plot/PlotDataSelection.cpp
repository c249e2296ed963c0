/*
 * Keeps the list of source columns and rows behind a plot, streams it as a record and checks it
 * against the live data windows. Entries hold window ids, not pointers, so windowOf() looks the
 * window up on each call and sheetOf() builds on it; callers must expect null. A missing window
 * makes validate() empty the selection, while the range updates and the text query pass over it.
 * Run validate() before relying on stored rows and columns, since read() cannot compare them with
 * a window's size.
 */
#include "plot/PlotDataSelection.h"

#include "core/AppServices.h"
#include "core/AppShell.h"
#include "core/RecordTags.h"
#include "core/StreamPrimitives.h"
#include "core/WindowBase.h"
#include "data/AbstractDataColumn.h"
#include "data/ColumnStream.h"
#include "datawindow/DataWindow.h"
#include "plot/PlotTypes.h"

#include <QDataStream>

#include <algorithm>

namespace {

constexpr int ColumnBeyondWindowMessage = 130;
constexpr int WindowDeletedMessage = 131;

// A document written elsewhere may hold any count; only 0..100 are slots.
void limitReadEntry(PlotDataSelectionEntry &e)
{
    // Written back so that code reading columnCount directly gets the same limited number as
    // usedColumns(). The rows get only their lower bound here; validate() applies the upper one.
    e.columnCount = qint16(e.usedColumns());
    e.firstRow = std::max(e.firstRow, 0);
    e.lastRow = std::max(e.lastRow, 0);
}

} // namespace

bool PlotDataSelection::Entries::append(const PlotDataSelectionEntry &entry)
{
    if (m_count >= MaxEntries)
        return false;
    m_slots[size_t(m_count++)] = entry;
    return true;
}

void PlotDataSelection::clearAll()
{
    entries.m_slots.fill(PlotDataSelectionEntry());
    entries.m_count = 0;
}

QDataStream &PlotDataSelection::write(QDataStream &out) const
{
    writeRecordHeader(out, RecordTags::PlotDataSelection);
    out << qint16(count());
    for (const PlotDataSelectionEntry &e : entries)
        e.write(out);
    return out;
}

QDataStream &PlotDataSelection::read(QDataStream &in)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::PlotDataSelection);
    qint16 stored = 0;
    in >> stored;
    // A negative count reads no entries. A stored 45 gives n = 40, and the 5 others are skipped
    // below as 5 * 428 = 2140 bytes.
    const int n = std::clamp(int(stored), 0, int(MaxEntries));
    // Read into a copy so that a cut record changes nothing; the slots past
    // the count keep their contents as in memory.
    Entries read = entries;
    for (int i = 0; i < n; ++i) {
        read.m_slots[size_t(i)].read(in);
        limitReadEntry(read.m_slots[size_t(i)]);
    }
    if (stored > MaxEntries) {
        // Keep the stream in step with the records that follow.
        const qint64 extra = qint64(stored - MaxEntries) * PlotDataSelectionEntry::RecordBytes;
        // The largest qint16 count, 32767, leaves 32727 * 428 = 14007156 bytes to skip, which fits
        // an int.
        in.skipRawData(int(extra));
    }
    // Has to come before the assignment to entries: a cut record throws here, while only the copy
    // has changed.
    guard.check();
    read.m_count = n;
    entries = read;
    return in;
}

DataWindow *PlotDataSelection::windowOf(int entry) const
{
    const AppShell *shell = appShell();
    if (!shell || entry < 0 || entry >= count())
        return nullptr;
    return qobject_cast<DataWindow *>(shell->windowById(WindowKind::Data, entries[entry].dataWindowId));
}

const Worksheet *PlotDataSelection::sheetOf(int entry) const
{
    const DataWindow *w = windowOf(entry);
    return w ? w->worksheet() : nullptr;
}

// With 5 columns, 7 becomes 4 and -2 becomes 0. With no columns the answer is still 0, which names
// no column, so callers test for an empty sheet first.
int PlotDataSelection::clampColumn(int column, int windowColumns)
{
    if (column >= windowColumns)
        column = windowColumns - 1;
    return column < 1 ? 0 : column;
}

bool PlotDataSelection::validate(bool report)
{
    const AppShell *shell = appShell();
    // Otherwise a source window already closed during shutdown would empty the selection and raise
    // a message or beep.
    if (shell && shell->isQuitting())
        return false;
    for (int i = 0; i < count(); ++i) {
        PlotDataSelectionEntry &e = entries[i];
        const Worksheet *w = sheetOf(i);
        if (!w) {
            // One missing window drops the whole selection, not just its entry. Entries checked
            // earlier may already have had their rows adjusted.
            reset();
            if (report)
                showMessage(WindowDeletedMessage);
            else
                appBeep();
            return true;
        }
        const int rows = w->rowCount();
        // A negative first row would index before the column's first cell.
        if (e.firstRow >= rows || e.firstRow < 0)
            e.firstRow = 0;
        if (e.lastRow >= rows)
            e.lastRow = rows - 1;
        const int columns = w->columnCount();
        const int used = e.usedColumns();
        for (int s = 0; s < used; ++s) {
            // Stored columns count from 0, so a sheet of 5 accepts up to 4. Unlike clampColumn(),
            // nothing is moved inside here, since that would plot a different column.
            if (e.columns[size_t(s)] >= columns) {
                reset();
                if (report)
                    showMessage(ColumnBeyondWindowMessage);
                else
                    appBeep();
                return true;
            }
        }
    }
    return false;
}

void PlotDataSelection::captureSourceRanges()
{
    for (int i = 0; i < count(); ++i) {
        const Worksheet *w = sheetOf(i);
        if (!w)
            continue;
        PlotDataSelectionEntry &e = entries[i];
        if (w->hasMultiCellSelection()) {
            const DataTableCellRange r = w->selectionRange();
            e.firstRow = r.startRow;
            e.lastRow = r.endRow;
            e.firstColumn = qint16(r.startColumn);
            e.lastColumn = qint16(r.endColumn);
            // Marks the rows as chosen by the user, which keeps refreshWholeRowRanges() from
            // widening them to the whole sheet.
            e.rangeFromSelection = 1;
        } else {
            e.firstRow = 0;
            e.lastRow = w->rowCount() - 1;
            e.firstColumn = 0;
            e.lastColumn = 0;
            e.rangeFromSelection = 0;
        }
    }
}

void PlotDataSelection::refreshWholeRowRanges()
{
    for (int i = 0; i < count(); ++i) {
        const Worksheet *w = sheetOf(i);
        PlotDataSelectionEntry &e = entries[i];
        if (!w || e.rangeFromSelection)
            continue;
        e.firstRow = 0;
        e.lastRow = w->rowCount() - 1;
    }
}

// A variable's number is its position in the result, so the walk order matters: entry by entry,
// then slot by slot. Two entries of 3 columns each, for a type with X variables, give (0,1),
// (0,2), (1,1), (1,2).
QVector<PlotVariableSlot> PlotDataSelection::plottedVariables(int plotType) const
{
    QVector<PlotVariableSlot> out;
    const int firstSlot = plotTypeTakesXVariables(plotType) ? 1 : 0;
    const bool bubble = plotType == PlotType::Bubble;
    for (int i = 0; i < count(); ++i) {
        const PlotDataSelectionEntry &e = entries[i];
        const int used = e.usedColumns();
        for (int s = firstSlot; s < used; ++s) {
            if (bubble && e.columnFlag(s))
                continue;
            out.append(PlotVariableSlot{i, s});
            if (out.size() == MaxVariables)
                return out;
        }
    }
    return out;
}

int PlotDataSelection::variableColumnCount(int plotType) const
{
    const int firstSlot = plotTypeTakesXVariables(plotType) ? 1 : 0;
    int n = 0;
    for (const PlotDataSelectionEntry &e : entries)
        n += std::max(e.usedColumns() - firstSlot, 0);
    return std::min(n, int(MaxVariables));
}

bool PlotDataSelection::anyColumnFlagged() const
{
    for (const PlotDataSelectionEntry &e : entries) {
        const int used = e.usedColumns();
        for (int s = 0; s < used; ++s)
            if (e.columnFlag(s))
                return true;
    }
    return false;
}

bool PlotDataSelection::isSecondXGroup(int entry) const
{
    return entry >= 0 && entry < count() && entries[entry].groupWord < 0;
}

bool PlotDataSelection::hasTextXColumn(int group) const
{
    int entryCount = 0;
    return hasTextXColumn(group, entryCount);
}

bool PlotDataSelection::hasTextXColumn(int group, int &entryCount) const
{
    entryCount = 0;
    // Without this test any group other than 1 would be treated as group 0.
    if (group != 0 && group != 1)
        return false;
    bool text = false;
    for (int i = 0; i < count(); ++i) {
        if (isSecondXGroup(i) != (group == 1))
            continue;
        // Counted before the window lookup, so an entry whose window is gone still belongs to its
        // group.
        ++entryCount;
        const Worksheet *w = sheetOf(i);
        // Once a text column is found the lookups stop, but the loop runs on to finish entryCount.
        if (!w || text || w->columnCount() < 1)
            continue;
        const int c = clampColumn(entries[i].columns[0], w->columnCount());
        const DataColumnPtr column = w->column(c);
        text = column && column->type() == AbstractDataColumn::TextType;
    }
    return text;
}

bool PlotDataSelection::columnFlag(int entry, int slot) const
{
    return entry >= 0 && entry < count() && entries[entry].columnFlag(slot);
}

bool PlotDataSelection::containsWindow(int windowId) const
{
    return entriesNaming(windowId) > 0;
}

int PlotDataSelection::entriesNaming(qint32 windowId) const
{
    // Compares ids only, so a closed window still counts, and a window named by two entries counts
    // twice.
    return int(std::count_if(entries.begin(), entries.end(),
                             [windowId](const PlotDataSelectionEntry &e) { return e.dataWindowId == windowId; }));
}

qint32 PlotDataSelection::dataWindowIdAt(int i) const
{
    return i >= 0 && i < count() ? entries[i].dataWindowId : -1;
}

QDataStream &operator<<(QDataStream &out, const PlotDataSelection &selection)
{
    return selection.write(out);
}

QDataStream &operator>>(QDataStream &in, PlotDataSelection &selection)
{
    return selection.read(in);
}
