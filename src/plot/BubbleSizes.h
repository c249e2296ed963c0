#pragma once

#include <QtGlobal>

class ALimits;
class PlotSettings;

// The sizes of a Bubble plot's markers. A bubble is the variable's marker
// symbol drawn at a size code of its own; the size axis (Y2) bounds the
// values that get one, and the plot's bubble maximum size is the code of a
// bubble at the axis maximum.

// The size code of a bubble of that value: true when the value lies
// outside the size limits, or is not a number (no bubble; diameter 0).
// A size maximum not above 0 gives 0. Bubble scale 1: the area follows
// the value, M / sqrt(maximum) x sqrt(value); any other: the diameter
// does, M / maximum x value; truncated, and never below 0.
bool bubbleDiameter(const PlotSettings &settings, const ALimits &sizeLimits, double value, qint16 &diameter);

// Half the width in points of variable's marker drawn at a size code, for
// laying out the legend entries that show it: 1 for the single pixel
// (type 11), else a third of the code, the wide triangles (48-55) and the
// hexagons (56 and above) wider. A negative variable n stands for n + 99;
// one without settings counts as type 0.
double legendMarkerHalfSize(const PlotSettings &settings, int variable, int sizeCode);
