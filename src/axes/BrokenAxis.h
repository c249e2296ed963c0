#pragma once

#include "plot/Axis.h"

class PlotSettings;

// The two parts of a broken axis as axes of their own, for drawing their
// ticks and grid lines.
namespace BrokenAxis {

// The axis's break is drawn: it is on and the plot type lets axes break.
bool isDrawn(const PlotSettings &s, const Axis &axis);
// The part below the gap: the axis ending at the break start.
Axis partBefore(const Axis &axis);
// The part above the gap: from the break end, with the scale, steps and
// counts the scaling chose for that part.
Axis partAfter(const Axis &axis);

} // namespace BrokenAxis
