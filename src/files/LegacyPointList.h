#pragma once

#include <QVector>
#include <QtGlobal>

class PlotPointList;
class QDataStream;

// The sized markers (bubbles) of the plot documents of version 20 (read
// only): int16 bubble maximum size (default 100), int16 bubble scale
// (default 60) (GeneralPlotOptions fields 34 and 35), int32 n, four tables
// of n int16 (x, y, variable, size), int32 m, m doubles.
struct LegacyPointList
{
    // Entry i: a mark point at (x[i], y[i]) of variable[i] given the size
    // size[i]; the m doubles as the list's values.
    PlotPointList toPointList() const;

    qint16 maximumSize = 100;
    qint16 scale = 60;
    QVector<qint16> x;
    QVector<qint16> y;
    QVector<qint16> variables;
    QVector<qint16> sizes;
    QVector<double> values;
};

// n and m are checked against the bytes left before anything is made; a
// negative one, one past the end or a short stream throws
// ZPException(8, 16) and leaves the list as it was.
QDataStream &readLegacyPointList(QDataStream &in, LegacyPointList &list);
