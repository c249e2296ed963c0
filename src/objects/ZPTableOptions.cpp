/*
 * Compares table options and streams them as one tagged record. Writing and reading take the
 * fields in the same order, so a change to one operator needs the same change in the other.
 */
#include "objects/ZPTableOptions.h"

#include "core/RecordTags.h"

#include <QDataStream>

bool ZPTableOptions::operator==(const ZPTableOptions &o) const
{
    return minimumRowSize == o.minimumRowSize && minimumColumnSize == o.minimumColumnSize
           && packRows == o.packRows && packColumns == o.packColumns && fixedRowSize == o.fixedRowSize
           && fixedColumnSize == o.fixedColumnSize;
}

QDataStream &operator<<(QDataStream &out, const ZPTableOptions &options)
{
    writeRecordHeader(out, RecordTags::ZPTableOptions);
    out << options.minimumRowSize << options.minimumColumnSize << options.packRows << options.packColumns
        << options.fixedRowSize << options.fixedColumnSize;
    return out;
}

QDataStream &operator>>(QDataStream &in, ZPTableOptions &options)
{
    readRecordHeader(in, RecordTags::ZPTableOptions);
    // Filled apart from the caller's object because a stream can fail after some fields are
    // already read.
    ZPTableOptions read;
    in >> read.minimumRowSize >> read.minimumColumnSize >> read.packRows >> read.packColumns
       >> read.fixedRowSize >> read.fixedColumnSize;
    // QDataStream keeps its first error, so a failure from before this call also stops the copy.
    if (in.status() == QDataStream::Ok)
        options = read;
    return in;
}
