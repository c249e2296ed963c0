#pragma once

#include "objects/ZPTableCellStyle.h"

#include <QString>

class QDataStream;

// One cell of a table: its style, its text (a rich-text label of one run,
// possibly of several lines) and what the last layout made of it.
struct ZPTableCell
{
    ZPTableCell() = default;
    ZPTableCell(const ZPTableCellStyle &style, const QString &text) : style(style), text(text) {}
    virtual ~ZPTableCell() = default;
    ZPTableCell(const ZPTableCell &) = default;
    ZPTableCell &operator=(const ZPTableCell &) = default;

    ZPTableCellStyle style;
    QString text;
    // After a layout: the width in layout width units (4 points), 0 for a
    // cell that the text of a cell to its left covers, and the height of
    // its row in points. Never stored.
    qint32 layoutWidth = 0;
    qint32 layoutHeight = 0;

    // Style and text; the layout values follow from them.
    bool operator==(const ZPTableCell &o) const { return style == o.style && text == o.text; }
    bool operator!=(const ZPTableCell &o) const { return !(*this == o); }
};

// The tagged record: the cell-style record and the text. A cell read back
// has both layout values 0; one cut short is left as it was.
QDataStream &operator<<(QDataStream &out, const ZPTableCell &cell);
QDataStream &operator>>(QDataStream &in, ZPTableCell &cell);
