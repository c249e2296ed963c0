/*
 * Saves and restores a plot grid's settings as one tagged stream record, and compares two of them
 * field by field. The stream operators only forward to the virtual write() and read(), so a
 * subclass's own versions are used through them too.
 */
#include "plot/PlotArrangment.h"

#include "core/RecordTags.h"
#include "data/ColumnStream.h"

#include <QDataStream>

PlotArrangment::PlotArrangment(qint16 rows_, qint16 columns_, qint16 horizontalMargin_, qint16 verticalMargin_,
                               bool keepProportions_)
    : rows(rows_)
    , columns(columns_)
    , horizontalMargin(horizontalMargin_)
    , verticalMargin(verticalMargin_)
    , keepProportions(keepProportions_)
{
}

PlotArrangment::~PlotArrangment() = default;

QDataStream &PlotArrangment::write(QDataStream &out) const
{
    writeRecordHeader(out, RecordTags::PlotArrangment);
    // read() takes the fields back in this order, so the two must change together.
    out << rows << columns << horizontalMargin << verticalMargin << keepProportions;
    return out;
}

QDataStream &PlotArrangment::read(QDataStream &in)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::PlotArrangment);
    // The fields go into a temporary, and it is copied over this object only after the guard's
    // check.
    PlotArrangment next;
    in >> next.rows >> next.columns >> next.horizontalMargin >> next.verticalMargin >> next.keepProportions;
    guard.check();
    *this = next;
    return in;
}

bool PlotArrangment::operator==(const PlotArrangment &o) const
{
    return rows == o.rows && columns == o.columns && horizontalMargin == o.horizontalMargin
        && verticalMargin == o.verticalMargin && keepProportions == o.keepProportions;
}

QDataStream &operator<<(QDataStream &out, const PlotArrangment &arrangement)
{
    return arrangement.write(out);
}

QDataStream &operator>>(QDataStream &in, PlotArrangment &arrangement)
{
    return arrangement.read(in);
}
