#pragma once

#include <QVector>

class Axis;

// The sizes a Bubble plot's size legend lists: the major ticks of its size
// axis (the Y2 axis) from its minimum to its maximum, laid through the
// axis's tick origin at its major step. A step unit 1..6 is a time unit:
// the ticks are dates, stepped by the calendar. A step of 0 beeps and gives
// none; so, silently, do a step that is negative, not finite or too small
// to move the values, and limits that are not finite. At most
// MaxValues are kept, the lowest ones.
namespace BubbleLegendValues {

constexpr int MaxValues = 2000;

void compute(const Axis &sizeAxis, QVector<double> &values);

} // namespace BubbleLegendValues
