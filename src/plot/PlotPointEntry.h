#pragma once

#include <QPointF>
#include <QtGlobal>

class QDataStream;

// A data marker with a size of its own (a bubble): the centre in the plot's
// internal units, the plotted variable whose marker settings apply and the
// marker size.
struct PlotPointEntry
{
    PlotPointEntry() = default;
    // The size is the caller's to set.
    PlotPointEntry(const QPointF &position_, short variable_)
        : position(position_), variable(variable_)
    {
    }

    // The tagged record: tag, version 1, the centre and variable as a mark
    // point record, then the size at double precision.
    QDataStream &write(QDataStream &out) const;
    // A wrong tag or version, of the entry or of its mark point part,
    // throws; the entry is then left as it was.
    QDataStream &read(QDataStream &in);

    bool operator==(const PlotPointEntry &o) const
    {
        return position == o.position && variable == o.variable && size == o.size;
    }
    bool operator!=(const PlotPointEntry &o) const { return !(*this == o); }

    QPointF position;
    qint16 variable = 0;
    double size = 0;
};

// A copy of from's position and variable with the given size.
PlotPointEntry copyWithValue(const PlotPointEntry &from, double size);
