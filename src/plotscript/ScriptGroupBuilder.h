#pragma once

#include <QString>

// Builds the data groups of a script statement: the entries and columns
// between begin_group and end_group go into the state's groupSelection,
// are checked against the script's plot type (the record's templateValue
// at the time of each step) when the group ends, and the group is then
// appended to the record's groups. Titles and legends go to the record as
// they are read, also for a group that fails later.
//
// A window word written here is the negated window position (1-based) and
// the entry's second window id is -1; the plot script form maps them to
// data windows when it takes the record.
//
// Every step that can refuse answers true on failure. A refusal that shows
// a message (ErrorStrings 119, 120, 122, 123, 124, 147) leaves the error
// position alone; a column number outside 0 to 999, or an X column on a
// plot type without X variables, sets it at the lexer's cursor.
class ScriptGroupBuilder
{
public:
    enum ColumnKind { XColumn, YColumn, Y2Column, X2Column };

    // The start of a script statement: window position 1.
    void startStatement();

    // begin_group: the selection cleared, no legend yet, a first entry.
    bool beginGroup();
    // A new entry for the current window position. A group holds at most
    // 40 entries: the 41st fails with message 123. The plot types whose
    // group holds one entry keep counting that one.
    bool startGroupEntry();
    bool addGroupColumn(ColumnKind kind, double column);
    // Y or Y2 columns first to last (counting down when last is smaller)
    // into the following slots while fewer than 100 are used; the rest are
    // dropped without a word.
    bool addGroupColumnRange(ColumnKind kind, double first, double last);
    // window N: the data window of the next entries, by position from 1.
    bool selectWindow(double position);
    [[nodiscard]] bool addTitle(const QString &title);
    // The first legend of a group is a new legend text; each further one
    // joins the last with the group separator character.
    [[nodiscard]] bool addGroupLegend(const QString &legend);
    // end_group: checks the group and appends it when it holds dependent
    // columns; the selection's entry count is 0 afterwards in every case.
    bool endGroup();

    // The plot types with X columns (slot 0 of each entry), those with two
    // X axes, those whose group is one entry, those needing a second-axis
    // column.
    static bool plotTypeHasXVariable(int plotType);
    static bool hasTwoXAxes(int plotType);
    static bool holdsOneEntry(int plotType);
    static bool needsSecondAxisColumn(int plotType);

private:
    enum EntryState { NoColumns, HasXColumn, HasDependents };

    int m_windowPosition = 1;
    EntryState m_entryState = NoColumns;
    int m_legendCount = 0;
};
