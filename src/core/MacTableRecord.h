#pragma once

#include "core/MacPoint.h"
#include "core/MacRect.h"
#include "core/MacTableCell.h"

#include <QByteArray>
#include <QVector>

// A table of a legacy drawing object as its owner keeps it: a 36-byte
// header, the cells' byte offsets and the cells in row-major order.
struct MacTableRecord
{
    enum Option : qint16 { PackRows = 1, PackColumns = 2, FixedSize = 8 };
    static constexpr int HeaderBytes = 36;

    MacRect bounds;
    qint16 rows = 0;
    qint16 columns = 0;
    qint16 frameStyle = 0;
    qint16 frameColor = 0;
    qint32 reserved1 = 0;
    qint16 options = 0;
    MacPoint position;
    qint16 minColumnSize = 0;
    qint16 minRowSize = 0;
    qint32 reserved2 = 0;
    qint16 linkFlags = 0;
    QVector<MacTableCell> cells;

    // The stream form; empty when the cells do not match rows x columns or
    // the stream fails.
    QByteArray toBytes() const;
    // olderColours: the cells and the frame colour hold legacy colour codes.
    // Rows and columns that are negative, or whose cells cannot all be in
    // the bytes, and bytes that are cut short give an empty table (0 rows,
    // 0 columns, no cells).
    static MacTableRecord fromBytes(const QByteArray &bytes, bool olderColours);
};
