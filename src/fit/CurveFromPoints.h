#pragma once

struct ColumnCurveFit;

// The largest window of the smooth fit that the plot passes.
constexpr int kMaxSmoothWindow = 500;

// The smooth fit's window for a curve of count points: count / 10, 1 - 500.
int smoothWindowFor(int count);

// Fills the record's curve with its curve point count of points (bounded
// to 2 - 1,000,000 and written back) over the data's x range, on the grid
// of the axis scale type, for the kinds drawn through the points: 6 the
// cubic spline (derivatives: its second derivatives), 9 the Stineman
// interpolation and 8 that interpolation smoothed (derivatives: the
// Stineman slopes). x ascending and distinct, n >= 1; other kinds and no
// point leave the record as it was.
//
// The smooth curve averages the interpolant's grid values with weights
// falling tenfold over window grid steps (q = 10^(-1/window)), once forward
// and once backward, over up to window steps on each side, truncated
// alike at both ends; the point itself counts once in each pass. window is
// bounded to 1 - count / 2.
void computeCurveFromPoints(ColumnCurveFit &fit, int scaleType, const double *x, const double *y,
                            const double *derivatives, int n, int window);
