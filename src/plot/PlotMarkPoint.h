#pragma once

#include <QVector>
#include <QtGlobal>

class QDataStream;

// A data marker drawn with its variable's marker settings: the centre in
// the plot's internal units and the plotted variable (0..98, or 99 for the
// plot's own mark settings).
struct PlotMarkPoint
{
    PlotMarkPoint() = default;
    PlotMarkPoint(double x_, double y_, short variable_) : x(x_), y(y_), variable(variable_) {}

    // The tagged record: tag, version 1, the centre as a QPointF, the variable.
    QDataStream &write(QDataStream &out) const;
    // A wrong tag or version throws; the point is then left as it was.
    QDataStream &read(QDataStream &in);

    // Every point's record in turn, the same bytes as write() point by point,
    // encoded in blocks: a plot of a million points would otherwise make five
    // stream calls a point.
    static void writeAll(QDataStream &out, const QVector<PlotMarkPoint> &points);
    // As read() into each of points in turn (sized by the caller). A stream
    // that ends inside the points is left past its end with the points read
    // so far.
    static void readAll(QDataStream &in, QVector<PlotMarkPoint> &points);

    bool operator==(const PlotMarkPoint &o) const
    {
        return x == o.x && y == o.y && variable == o.variable;
    }
    bool operator!=(const PlotMarkPoint &o) const { return !(*this == o); }

    double x = 0;
    double y = 0;
    qint16 variable = 0;
};
