#include "objects/ZPTable.h"

#include "core/RecordTags.h"
#include "core/StreamPrimitives.h"
#include "data/ColumnStream.h"
#include "objects/ObjectStreamFields.h"

#include <QDataStream>

QDataStream &operator<<(QDataStream &out, const ZPTable &t)
{
    writeRecordHeader(out, RecordTags::ZPTable);
    ObjectStreamFields::writeRect(out, t.bounds);
    out << t.rows << t.columns;
    writeRecordHeader(out, RecordTags::ZPTableFrameStyle);
    out << t.frameStyle << t.frameColor;
    writeRecordHeader(out, RecordTags::ZPTableOptions);
    out << t.minimumRowSize << t.minimumColumnSize << t.packRows << t.packColumns << t.fixedRowSize
        << t.fixedColumnSize;
    out << t.linkFlags << qint32(t.cells.size());
    for (const ZPTable::Cell &c : t.cells) {
        writeRecordHeader(out, RecordTags::ZPTableCell);
        out << c.style << c.text;
    }
    return out;
}

QDataStream &operator>>(QDataStream &in, ZPTable &t)
{
    const ColumnStream::StatusGuard guard(in);
    const qint16 version = readRecordHeader(in, RecordTags::ZPTable);
    ZPTable r;
    r.bounds = ObjectStreamFields::readRect(in);
    in >> r.rows >> r.columns;
    readRecordHeader(in, RecordTags::ZPTableFrameStyle);
    in >> r.frameStyle >> r.frameColor;
    readRecordHeader(in, RecordTags::ZPTableOptions);
    in >> r.minimumRowSize >> r.minimumColumnSize >> r.packRows >> r.packColumns >> r.fixedRowSize
        >> r.fixedColumnSize;
    if (version >= 2)
        in >> r.linkFlags;
    qint32 count = 0;
    in >> count;
    // A cell is at least its two record headers, an empty family, ten
    // numbers and an empty text.
    checkStreamCount(in, count, 6 + 6 + 4 + 40 + 4, ZPTable::kMaxRows * ZPTable::kMaxColumns);
    r.cells.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        readRecordHeader(in, RecordTags::ZPTableCell);
        ZPTable::Cell c;
        in >> c.style;
        c.text = ColumnStream::readString(in);
        r.cells.append(c);
    }
    guard.check();
    t = r;
    return in;
}
