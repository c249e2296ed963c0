#pragma once

#include <QPointF>

class Plot;

// Pulling the slices of a pie plot out of the pie: which slice lies under a
// point and how far a drag may take one. A slice moves along its bisector
// only and never past the pie's centre. Page coordinates throughout; the
// move itself is Plot::movePieSlice.

// A slice's bisector as a drag follows it: with a horizontal bisector the
// mouse's x move leads and ratio is dy / dx, otherwise its y move leads and
// ratio is dx / dy.
struct PieBisector
{
    bool horizontal = false;
    double ratio = 0;
};
// The bisector of a slice from start over sweep degrees (clockwise from 12
// o'clock): horizontal when it points within 45 degrees of 3 or 9 o'clock.
PieBisector pieSliceBisector(double start, double sweep);

struct PieSliceHit
{
    // -1 when the pie has no slices.
    int slice = -1;
    // The pie's own centre, whatever the slices' offsets.
    QPointF pieCentre;
    PieBisector bisector;
};
// The slice whose sweep holds the point's direction from the pie's centre
// (the earlier slice on a boundary; slice 0 for the centre itself and when
// none does). The point's distance from the centre does not count.
PieSliceHit pieSliceAtPoint(const Plot &plot, const QPointF &pagePoint);

// The move a drag of a slice from one mouse point to another allows: along
// the slice's bisector, cut where the slice's centre would pass the pie's.
// (0, 0) for a slice number outside the slices.
QPointF pieSliceDragOffset(const Plot &plot, int slice, const QPointF &current, const QPointF &start);
