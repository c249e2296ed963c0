#pragma once

#include "objects/ZPTableCellStyle.h"
#include "objects/ZPTableFrameStyle.h"

class QDataStream;

// The styles that a new table gives its cells by position (the corner, the
// rest of the top row, the rest of the left column, the body) and its frame.
struct ZPTableDefaults
{
    // The corner right-aligned with 2-point lines, the top row with a
    // 2-point bottom line, the left column right-aligned with a 2-point
    // right line, the body as a plain cell, a 1-point black frame.
    ZPTableDefaults();
    virtual ~ZPTableDefaults() = default;
    ZPTableDefaults(const ZPTableDefaults &) = default;
    ZPTableDefaults &operator=(const ZPTableDefaults &) = default;

    ZPTableCellStyle corner;
    ZPTableCellStyle topRow;
    ZPTableCellStyle leftColumn;
    ZPTableCellStyle body;
    ZPTableFrameStyle frame;

    bool operator==(const ZPTableDefaults &o) const;
    bool operator!=(const ZPTableDefaults &o) const { return !(*this == o); }
};

// The tagged record: the four cell-style records in that order, then the
// frame-style record. A wrong tag or version throws ZPException; the
// defaults change only when the whole record was read.
QDataStream &operator<<(QDataStream &out, const ZPTableDefaults &defaults);
QDataStream &operator>>(QDataStream &in, ZPTableDefaults &defaults);
