#include "objects/MacTableConversion.h"

#include "core/LegacyCodes.h"
#include "core/MacFontTable.h"
#include "core/MacRect.h"
#include "core/StreamPrimitives.h"
#include "core/TextHelpers.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int kMaxTextBytes = 255;

quint16 packLine(int colour, int style)
{
    return quint16(((colour & 0xFF) << 8) | (style & 0xFF));
}

} // namespace

QByteArray MacTableConversion::encodeCut(const QString &text, int maxBytes)
{
    QByteArray bytes = encodeWithAppCodec(text);
    if (bytes.size() <= maxBytes)
        return bytes;
    // Every character takes a byte at least, so no more than maxBytes of
    // them fit; from there, drop whole characters (a surrogate pair is one)
    // until the bytes fit.
    int n = std::min<int>(text.size(), maxBytes);
    for (;;) {
        if (n > 0 && n < text.size() && text.at(n).isLowSurrogate())
            --n;
        bytes = encodeWithAppCodec(text.left(n));
        if (bytes.size() <= maxBytes || n == 0)
            return bytes.left(maxBytes);
        --n;
    }
}

MacTableCell MacTableConversion::fromTableCell(const ZPTableCell &cell, const MacFontTable &fonts)
{
    const ZPTableCellStyle &s = cell.style;
    MacTableCell m;
    m.fontNumber = fonts.numberForFamily(s.fontFamily);
    m.size = qint16(toLegacyFontSize(s.fontSize));
    m.styleBits = qint16(s.styleBits & 7);
    m.textColor = quint8(s.textColor);
    m.alignment = quint8(s.alignment);
    m.hLine = packLine(s.horizontalLineColor, s.horizontalLineStyle);
    m.vLine = packLine(s.verticalLineColor, s.verticalLineStyle);
    m.background = packLine(s.backgroundColor, s.backgroundPattern);
    m.span1 = quint8(cell.layoutWidth);
    m.span2 = quint8(cell.layoutHeight);
    m.flag = 0;
    m.text = encodeCut(cell.text, kMaxTextBytes);
    return m;
}

ZPTableCell MacTableConversion::toTableCell(const MacTableCell &m, const MacFontTable &fonts)
{
    ZPTableCell cell;
    ZPTableCellStyle &s = cell.style;
    s.fontFamily = fonts.familyForNumber(m.fontNumber);
    s.fontSize = fromLegacyFontSize(m.size);
    s.styleBits = m.styleBits & 7;
    s.textColor = m.textColor;
    s.alignment = m.alignment;
    s.horizontalLineStyle = m.hLine & 0xFF;
    s.horizontalLineColor = m.hLine >> 8;
    s.verticalLineStyle = m.vLine & 0xFF;
    s.verticalLineColor = m.vLine >> 8;
    s.backgroundPattern = m.background & 0xFF;
    s.backgroundColor = m.background >> 8;
    cell.layoutWidth = m.span1;
    cell.layoutHeight = m.span2;
    cell.text = decodeWithAppCodec(m.text);
    normalizeLineEnds(cell.text);
    return cell;
}

MacTableRecord MacTableConversion::fromTable(const ZPTable &table, const MacPoint &position,
                                             const MacFontTable &fonts,
                                             const TableLabelOptions &labelOptions, QPaintDevice *device)
{
    ZPTable laid = table;
    QRectF rect;
    if (device) {
        QPainter painter(device);
        rect = laid.computeLayout(labelOptions, 72, 1.0, &painter);
    } else {
        rect = laid.computeLayout(labelOptions, 72, 1.0, nullptr);
    }
    MacTableRecord r;
    r.bounds = MacRect::fromRectF(rect);
    // The grid the cells fill, so the record never lists more cells than
    // the table has.
    const int rows = laid.usableRows();
    const int columns = laid.usableColumns();
    r.rows = qint16(rows);
    r.columns = qint16(columns);
    r.frameStyle = qint16(laid.frame.style);
    r.frameColor = qint16(laid.frame.color);
    r.reserved1 = 0;
    const ZPTableOptions &o = laid.options;
    r.options = qint16((o.packRows ? MacTableRecord::PackRows : 0) | (o.packColumns ? MacTableRecord::PackColumns : 0)
                       | (o.fixedRowSize || o.fixedColumnSize ? MacTableRecord::FixedSize : 0));
    r.position = position;
    r.minColumnSize = qint16(o.minimumColumnSize);
    r.minRowSize = qint16(o.minimumRowSize);
    r.reserved2 = 0;
    r.linkFlags = laid.linkFlags;
    r.cells.reserve(rows * columns);
    for (int k = 0; k < rows * columns; ++k)
        r.cells.append(fromTableCell(laid.cells.at(k), fonts));
    return r;
}

ZPTable MacTableConversion::toTable(const MacTableRecord &record, const MacFontTable &fonts)
{
    ZPTable t;
    t.frame.style = record.frameStyle;
    t.frame.color = record.frameColor;
    t.options.packRows = record.options & MacTableRecord::PackRows;
    t.options.packColumns = record.options & MacTableRecord::PackColumns;
    t.options.fixedRowSize = record.options & MacTableRecord::FixedSize;
    t.options.fixedColumnSize = record.options & MacTableRecord::FixedSize;
    t.options.minimumColumnSize = record.minColumnSize;
    t.options.minimumRowSize = record.minRowSize;
    t.linkFlags = record.linkFlags;
    t.setSize(record.rows, record.columns, true);
    // A legacy grid wider than ours is cut, not shifted: cell (r, c) keeps
    // its place.
    const int legacyColumns = std::max<int>(0, record.columns);
    for (int r = 0; r < t.rows; ++r) {
        for (int c = 0; c < t.columns; ++c) {
            const qint64 at = qint64(r) * legacyColumns + c;
            if (at < record.cells.size())
                t.cells[r * t.columns + c] = toTableCell(record.cells.at(int(at)), fonts);
        }
    }
    return t;
}
