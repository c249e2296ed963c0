#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// The arithmetic of placing window frames inside an available area, apart
// from any screen, so that it can be checked on a fixed area. Positions
// and sizes are those of the frame; the area's right and bottom are
// QRect's (the last pixel inside).

// Whether a frame of that size at p stays inside the area, leaving a
// 20-pixel strip free at the right edge.
bool frameFitsArea(const QPoint &p, const QSize &frame, const QRect &area);

// Where a frame goes to be back inside the area: a frame above the top
// lands 24 pixels below it, one below the bottom flush with it; one left of
// the area at its left edge, one past the right 20 pixels inside it.
// Answers false (and leaves pos alone) when the frame needs no move.
bool positionKeptInArea(const QRect &frame, const QRect &area, QPoint &pos);

// The size a frame shrinks to so that it fits the area: at most 20 pixels
// narrower and 24 pixels lower than the area. Answers false (and leaves
// size alone) when the frame fits already.
bool sizeFittedToArea(const QSize &frame, const QRect &area, QSize &size);

// The frame moved, after shrinking to the area's size where it is larger,
// so that every pixel of it lies inside the area.
QRect rectKeptInside(const QRect &frame, const QRect &area);

// Cascade of document windows. The first window sits in the area's top
// right corner, margins.x from the right and margins.y from the top.
// The step between cascaded windows and the first window's distance from
// the area's right and top.
constexpr QPoint CascadeStep(20, 35);
constexpr QPoint CascadeMargins(20, 10);
QPoint firstCascadePosition(const QRect &area, const QSize &frame, const QPoint &margins);
// Each later one sits a step left of and below the last one; a window that
// would leave the area at the top or bottom goes back to the top margin,
// one that would leave it at the left or right goes back to the right edge.
QPoint nextCascadePosition(const QPoint &last, const QSize &frame, const QRect &area, const QPoint &step,
                           const QPoint &margins);
