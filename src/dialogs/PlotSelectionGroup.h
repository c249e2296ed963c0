#pragma once

#include <QVector>
#include <QtGlobal>

// One plot group of the variable selection dialog, as built from the
// checks of the column table or read back from the group tree: a data
// window (by its index among the offered windows), its X and its Y and
// second-list columns in plotting order.
struct PlotSelectionGroup
{
    // The group flags.
    static constexpr qint32 HasX = 0x1;
    static constexpr qint32 HasColumns = 0x2;       // Y or second-list columns
    static constexpr qint32 XIsX1 = 0x10;
    static constexpr qint32 XIsX2 = 0x20;
    static constexpr qint32 YIsY1 = 0x40;
    static constexpr qint32 HasSecondList = 0x80;
    static constexpr qint32 YIsR = 0x200;
    static constexpr qint32 XIsTheta = 0x400;
    static constexpr qint32 SecondIsMarker = 0x800;

    bool hasX() const { return flags & HasX; }
    bool isSecondX() const { return flags & XIsX2; }
    bool hasSecondList() const { return flags & HasSecondList; }
    // The columns the group's selection entry takes: the X, the Y columns
    // and the second list.
    int entryColumnCount() const
    {
        return (hasX() ? 1 : 0) + int(yColumns.size()) + (hasSecondList() ? int(y2Columns.size()) : 0);
    }

    qint32 flags = 0;
    // The second window id word of the selection entry, carried through.
    qint32 secondWindowId = -1;
    qint32 windowIndex = -1;
    qint16 yCount = 0;
    qint16 y2Count = 0;
    qint16 xColumn = -1;
    QVector<qint16> yColumns;
    QVector<qint16> y2Columns;
};
