#pragma once

#include "objects/ZPTableCellStyle.h"

#include <QRectF>
#include <QString>
#include <QVector>

class QDataStream;

// A table of text cells in row-major order inside an optional frame, as far
// as its record goes: the grid, the frame style, the layout options, the
// curve-fit link flags and each cell's style and text.
struct ZPTable
{
    struct Cell
    {
        ZPTableCellStyle style;
        QString text;
        bool operator==(const Cell &o) const { return style == o.style && text == o.text; }
    };

    // Most rows and columns a table holds.
    static constexpr int kMaxRows = 64;
    static constexpr int kMaxColumns = 16;

    bool isEmpty() const { return rows == 0 || columns == 0 || cells.isEmpty(); }
    bool isLinkedToFit() const { return linkFlags & 1; }
    void setLinkedToFit(bool on) { linkFlags = qint16(on ? linkFlags | 1 : linkFlags & ~1); }
    bool isLinkBit2Set() const { return linkFlags & 2; }
    void setLinkBit2(bool on) { linkFlags = qint16(on ? linkFlags | 2 : linkFlags & ~2); }

    QRectF bounds;
    qint32 rows = 0;
    qint32 columns = 0;
    qint32 frameStyle = 2;
    qint32 frameColor = 7;
    qint32 minimumRowSize = 0;
    qint32 minimumColumnSize = 0;
    bool packRows = false;
    bool packColumns = false;
    bool fixedRowSize = false;
    bool fixedColumnSize = false;
    qint16 linkFlags = 0;
    QVector<Cell> cells;
};

// Version 2: bounds, rows, columns, the frame-style and options records, the
// link flags, the cell count and the cells. Version 1 (no link flags) is
// read too. The cell count is bounded by the largest grid before anything is
// allocated; a table that fails to read is left as it was.
QDataStream &operator<<(QDataStream &out, const ZPTable &t);
QDataStream &operator>>(QDataStream &in, ZPTable &t);
