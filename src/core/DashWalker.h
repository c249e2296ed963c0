#pragma once

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QVector>

class QPainter;
struct LineDashState;

// The program's own dashed lines: a pattern of 32 dash units whose phase runs
// on from line to line, with every dash end rounded to whole device units so
// that thin dashes stay crisp. Style 0 is a solid line, style 8 no line.

// Appends to segments the parts of the line current -> end that the state's
// style draws, updates the phase and leaves current at end. A line whose ends
// are equal (relative 1e-12) changes nothing. When visibleArea is given, a
// line far longer than any device is only walked where it can show: beyond
// the area grown by a few periods the pattern advances without drawing.
void appendDashedLine(LineDashState &state, QPointF &current, const QPointF &end,
                      QVector<QLineF> &segments, const QRectF *visibleArea = nullptr);

// Draws the line with the painter's current pen.
void drawDashedLine(QPainter &painter, LineDashState &state, QPointF &current, const QPointF &end);

// The painter's device rectangle in its logical coordinates; false when the
// painter has no device or its transformation cannot be inverted.
bool painterVisibleArea(const QPainter &painter, QRectF &area);
