#pragma once

#include <QtGlobal>

class QDataStream;

// How a table sizes its rows and columns: minimum sizes in points, the
// packed (narrow) padding and whether every row or column takes the size of
// the largest one.
struct ZPTableOptions
{
    virtual ~ZPTableOptions() = default;

    qint32 minimumRowSize = 0;
    qint32 minimumColumnSize = 0;
    bool packRows = false;
    bool packColumns = false;
    bool fixedRowSize = false;
    bool fixedColumnSize = false;

    bool operator==(const ZPTableOptions &o) const;
    bool operator!=(const ZPTableOptions &o) const { return !(*this == o); }
};

// The tagged record: the two sizes, then the four switches. Errors as the
// cell style's; a record cut short leaves the options as they were.
QDataStream &operator<<(QDataStream &out, const ZPTableOptions &options);
QDataStream &operator>>(QDataStream &in, ZPTableOptions &options);
