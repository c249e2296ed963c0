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

// A line that such a pen with flat ends draws alone (one call to itself):
// the same pixels as a line with caps drawn together with others, for a
// line along an axis inside bounds. Capped: the line is rewritten so; Nothing:
// the line paints no pixel; Unchanged: a line at a slant (or outside), which
// must still be drawn alone. A line of no length is the painter's dot at the
// nearest pixel. In the same coordinates as above.
enum class FlatLineForm { Capped, Nothing, Unchanged };
FlatLineForm flatLineWithCaps(QLineF &line, const QRectF &bounds, const QPointF &toDevice = QPointF());

// Lines of such a pen drawn together, their union kept: every line that
// lies along an axis inside bounds (a column of rows, a row of columns)
// joins those of its column or row that it overlaps or touches, and each
// such union is drawn as one line; the other lines stay as they are, after
// them. Rewritten in place; the count of lines left is returned.
int unitePixelLines(QLineF *lines, int count, const QRectF &bounds, const QPointF &toDevice = QPointF());
