#pragma once

#include "plot/PlotPointEntry.h"

#include <QVector>

class QDataStream;

// The markers of a plot that carry a size of their own (the bubble plot's),
// with the numbers the bubble builder keeps beside them. Emptied at every
// recalculation and refilled by the plot-type builders.
class PlotPointList
{
public:
    PlotPointList() = default;

    void clear();

    // The tagged record: tag, version 1, the entry count and the entry
    // records, then the value count and the values at double precision.
    QDataStream &write(QDataStream &out) const;
    // A wrong tag or version of the list or of any entry throws, a count
    // that the stream cannot hold throws ZPException(8, 16); the list is
    // then left as it was, and so it is when the stream runs out.
    QDataStream &read(QDataStream &in);

    QVector<PlotPointEntry> entries;
    QVector<double> values;
};
