/*
 * Streams a cell as a tagged header, its style and its text, reading into a temporary that
 * replaces the target only when the stream is still in order.
 */
#include "objects/ZPTableCell.h"

#include "core/RecordTags.h"
#include "data/ColumnStream.h"

#include <QDataStream>

QDataStream &operator<<(QDataStream &out, const ZPTableCell &cell)
{
    writeRecordHeader(out, RecordTags::ZPTableCell);
    return out << cell.style << cell.text;
}

QDataStream &operator>>(QDataStream &in, ZPTableCell &cell)
{
    readRecordHeader(in, RecordTags::ZPTableCell);
    ZPTableCell read;
    in >> read.style;
    read.text = ColumnStream::readString(in);
    if (in.status() == QDataStream::Ok)
        cell = read;
    return in;
}
