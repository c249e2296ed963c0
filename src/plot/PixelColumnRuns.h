#pragma once

#include <QLineF>
#include <QRectF>

// Lines in device pixels that the raster engine draws together (one call)
// with an opaque aliased pen one pixel wide and with caps: such a line
// steeper than 45 degrees paints one pixel in each row from the row of its
// upper end to the row of its lower end, in the columns its slope passes
// through. A run of lines that follow one another (each starting where the
// one before ended) and all stay in one pixel column therefore paints that
// column from the run's highest row to its lowest, as one vertical line
// does: this replaces each such run of two lines or more by that line. A
// line is taken only where nothing rounds it otherwise: inside bounds (the
// device), steeper than 45 degrees by more than the engine's fixed-point
// step, and clear of the column's edges by more than its slope can carry
// it. Every other line stays as it is, in its place.
//
// The lines are in the painter's coordinates, which reach the device's by
// adding toDevice (the painter's translation); they are rewritten in place,
// and the count of lines left is returned.
int mergePixelColumnRuns(QLineF *lines, int count, const QRectF &bounds, const QPointF &toDevice = QPointF());
