/*
 * Packs a table into bytes and unpacks it again: header, offset table, then the cells. Writing
 * computes the offsets from each cell's streamSize(), while reading skips them and takes the cells
 * one after another. Either direction ends in an empty result when the counts or the stream do not
 * hold up.
 */
#include "core/MacTableRecord.h"

#include "core/LegacyCodes.h"

#include <QDataStream>

namespace {

// The least a cell takes in either form.
constexpr qint64 MinCellBytes = 16;

} // namespace

QByteArray MacTableRecord::toBytes() const
{
    const int count = int(rows) * int(columns);
    if (rows < 0 || columns < 0 || cells.size() != count)
        return QByteArray();
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << bounds << rows << columns << frameStyle << frameColor << reserved1 << options << position
        << minColumnSize << minRowSize << reserved2 << linkFlags;
    // Offsets count from the start of the record, and one more than the cells is stored, the last
    // being the end. A single cell with 3 text bytes gives 36 + 2 * 2 = 40, then 40 + 22 = 62.
    int offset = HeaderBytes + 2 * (count + 1);
    out << qint16(offset);
    for (const MacTableCell &cell : cells) {
        offset += cell.streamSize();
        out << qint16(offset);
    }
    for (const MacTableCell &cell : cells)
        cell.write(out);
    return out.status() == QDataStream::Ok ? bytes : QByteArray();
}

MacTableRecord MacTableRecord::fromBytes(const QByteArray &bytes, bool olderColours)
{
    MacTableRecord r;
    QDataStream in(bytes);
    in >> r.bounds >> r.rows >> r.columns >> r.frameStyle >> r.frameColor >> r.reserved1 >> r.options
        >> r.position >> r.minColumnSize >> r.minRowSize >> r.reserved2 >> r.linkFlags;
    if (olderColours)
        r.frameColor = qint16(legacyColorToPaletteIndex(r.frameColor));
    const qint64 count = qint64(r.rows) * r.columns;
    const qint64 left = bytes.size() - HeaderBytes;
    // Checked before resize() so that a bogus count cannot cause a huge allocation. A 2 x 3 table
    // needs at least 2 * 7 + 16 * 6 = 110 bytes after the header; the sum is 64-bit because large
    // counts would overflow an int.
    bool ok = in.status() == QDataStream::Ok && r.rows >= 0 && r.columns >= 0
        && 2 * (count + 1) + MinCellBytes * count <= left;
    if (ok) {
        in.skipRawData(int(2 * (count + 1)));
        r.cells.resize(int(count));
        for (MacTableCell &cell : r.cells) {
            if (olderColours)
                cell.readOlder(in);
            else
                cell.read(in);
        }
        // The size check assumed empty texts, so longer ones can still run past the end.
        ok = in.status() == QDataStream::Ok;
    }
    if (!ok) {
        r.rows = 0;
        r.columns = 0;
        r.cells.clear();
    }
    return r;
}
