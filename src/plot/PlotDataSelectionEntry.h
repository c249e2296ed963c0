#pragma once

#include <QtGlobal>

#include <array>

class QDataStream;

// One source data window of a plot's data selection: the columns it draws
// from that window, in selection order, with the row range to use and a
// flag word per column slot.
struct PlotDataSelectionEntry
{
    static constexpr int MaxColumns = 100;
    // Bytes of one entry on the stream.
    static constexpr int RecordBytes = 4 + 2 + 2 * MaxColumns + 4 + 4 + 2 + 2 + 2 + 4 + 4 + 2 * MaxColumns;

    PlotDataSelectionEntry() = default;
    // An entry of that window without columns.
    explicit PlotDataSelectionEntry(qint32 windowId) : dataWindowId(windowId), secondWindowId(windowId) {}

    // Points both window fields at the window.
    void setWindow(qint32 windowId)
    {
        dataWindowId = windowId;
        secondWindowId = windowId;
    }
    // Appends a column (and its flag word); false once 100 are taken.
    bool appendColumn(int column, qint16 flags = 0);
    // The column count limited to 0..100: the slots a reader may walk.
    int usedColumns() const;
    // Bit 0 of the flag word of a slot; false outside 0..99.
    bool columnFlag(int slot) const;

    void write(QDataStream &out) const;
    // Reads the entry's fields as they stand; the caller checks the stream.
    void read(QDataStream &in);

    qint32 dataWindowId = 0;
    qint16 columnCount = 0;
    std::array<qint16, MaxColumns> columns{};
    qint32 firstRow = 0;
    qint32 lastRow = 0;
    qint16 firstColumn = 0;
    qint16 lastColumn = 0;
    qint16 rangeFromSelection = 0;
    qint32 secondWindowId = 0;
    // Negative for an entry of the second X group.
    qint32 groupWord = 0;
    std::array<qint16, MaxColumns> columnFlags{};
};
