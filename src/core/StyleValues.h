#pragma once

// Style values turned into device lengths, at a resolution in dots per
// inch (72: one device pixel per point). No result is below one pixel.

// Width index 0-11 (0 hairline .. 9 five points, 10 shadow, 11 double);
// any other index is one point.
double lineWidthPixels(int widthIndex, double dpi);

// A quarter of a point at 100 %, scaled by the percentage.
double scaledWidthAtResolution(int scalePercent, double dpi);

double pointsToPixels(int points, double dpi);

// Scale index 0-9 <-> 100, 150, 200, 300, 400, 500, 600, 700, 800, 1000 %.
// Any other index is 100 %; a percentage maps to the index of the range
// it falls in (below 125 -> 0, above 899 -> 9).
int scalePercentForIndex(int index);
int scaleIndexForPercent(int percent);
