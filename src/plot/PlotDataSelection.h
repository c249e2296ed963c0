#pragma once

#include "plot/PlotDataSelectionEntry.h"

#include <QVector>
#include <QtGlobal>

#include <array>

class DataWindow;
class QDataStream;
class Worksheet;

// One plotted variable: where its column stands in the selection.
struct PlotVariableSlot
{
    int entry = 0;
    int slot = 0;
};

// The data a plot draws. A plot does not own its data: each entry names a
// source data window by id and the columns and rows it takes from there,
// and every rebuild fetches the data again through the window register.
//
// The selection has 40 entry slots; the first count() are in use. Slots at
// or above the count keep what they hold and are never read.
class PlotDataSelection
{
public:
    static constexpr int MaxEntries = 40;
    static constexpr int MaxColumns = PlotDataSelectionEntry::MaxColumns;
    static constexpr int MaxVariables = 99;
    static constexpr int HeaderBytes = 8;

    // The entry slots; iteration walks the used ones.
    class Entries
    {
    public:
        using Slots = std::array<PlotDataSelectionEntry, MaxEntries>;

        int size() const { return m_count; }
        bool isEmpty() const { return m_count == 0; }
        // Takes the next slot; false when all 40 are in use.
        bool append(const PlotDataSelectionEntry &entry);
        // Counts the next slot in as it stands (all zero after clearAll)
        // and hands it out, for a builder that fills it in place; null
        // when all 40 are in use.
        PlotDataSelectionEntry *takeNext()
        {
            return m_count < MaxEntries ? &m_slots[size_t(m_count++)] : nullptr;
        }
        PlotDataSelectionEntry &operator[](int i) { return m_slots[size_t(i)]; }
        const PlotDataSelectionEntry &operator[](int i) const { return m_slots[size_t(i)]; }
        PlotDataSelectionEntry *begin() { return m_slots.data(); }
        PlotDataSelectionEntry *end() { return m_slots.data() + m_count; }
        const PlotDataSelectionEntry *begin() const { return m_slots.data(); }
        const PlotDataSelectionEntry *end() const { return m_slots.data() + m_count; }

    private:
        friend class PlotDataSelection;
        Slots m_slots{};
        int m_count = 0;
    };

    PlotDataSelection() { clearAll(); }

    // Count 0 and every field of all 40 entries zeroed.
    void clearAll();
    // Count 0; the entries keep what they hold.
    void reset() { entries.m_count = 0; }

    int count() const { return entries.size(); }
    bool isEmpty() const { return entries.isEmpty(); }
    // An entry of the window, without columns; false when 40 are in use.
    bool appendEntry(qint32 windowId) { return entries.append(PlotDataSelectionEntry(windowId)); }

    // The record: tag, version and count, then 428 bytes per used entry.
    QDataStream &write(QDataStream &out) const;
    // Throws ZPException (9, 14) on another tag, (10, 15) on another version
    // and (8, 16) on a cut record, and then leaves the selection as it was.
    // A count above 40 keeps 40 entries and skips the others' bytes; column
    // counts beyond 100 and negative rows are limited to what the windows
    // can hold.
    QDataStream &read(QDataStream &in);

    // Checks every used entry against its live window: a window gone or a
    // column beyond its window's end empties the selection (reported with
    // report set, else a beep) and answers true; rows beyond the window are
    // brought inside it. While the application quits nothing is checked.
    bool validate(bool report);
    // Each entry whose window exists takes its rows (and columns) from the
    // window's multi-cell selection, else all the window's rows.
    void captureSourceRanges();
    // Each entry whose window exists and that is not bound to a selection
    // takes all the window's rows.
    void refreshWholeRowRanges();

    // The plotted variables in number order (at most 99) for a plot type:
    // slot 0 of each entry is the X column of the types that take X
    // variables, and a Bubble plot's flagged slots are sizes, not variables.
    QVector<PlotVariableSlot> plottedVariables(int plotType) const;
    // The used column slots without the X slots when the type takes X
    // variables, at most 99.
    int variableColumnCount(int plotType) const;

    bool anyColumnFlagged() const;
    bool isSecondXGroup(int entry) const;
    // Group 0: entries whose group word is not negative; group 1: the
    // others. Whether the X column of one of them (whose window exists) is
    // a text column; entryCount is the number of entries of the group.
    bool hasTextXColumn(int group) const;
    bool hasTextXColumn(int group, int &entryCount) const;
    bool columnFlag(int entry, int slot) const;
    bool containsWindow(int windowId) const;
    // How many used entries draw from that window.
    int entriesNaming(qint32 windowId) const;
    // The window id of a used entry, -1 outside the used ones.
    qint32 dataWindowIdAt(int i) const;

    // The checks and row bookkeeping of a plot's recalculation --------------
    // Text columns where the plot type cannot draw them: a text column in a
    // slot but the X slot (125), a text X column in a group of more than
    // one entry (126) or in a type without categories (127) is reported
    // and answers true. Entries of the second X group are checked only for
    // Double X and Double XY plots.
    bool checkTextColumns(int plotType) const;
    // The used entries' first rows, and those rows put back (no more than
    // were saved).
    QVector<int> saveFirstRows() const;
    void restoreFirstRows(const QVector<int> &firstRows);

    // The live data window of an entry, null when it is gone.
    DataWindow *windowOf(int entry) const;
    // The sheet of that window, for what only reads the columns.
    const Worksheet *sheetOf(int entry) const;
    // A stored column index brought into a window of that many columns:
    // beyond the end the last column, below 1 the first.
    static int clampColumn(int column, int windowColumns);

    Entries entries;
};

QDataStream &operator<<(QDataStream &out, const PlotDataSelection &selection);
QDataStream &operator>>(QDataStream &in, PlotDataSelection &selection);
