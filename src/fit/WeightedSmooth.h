#pragma once

struct WeightedSmoothSettings;
class AbortCheck;

// Robust locally weighted regression (fit kind 5, Cleveland 1979): each
// fitted value is a weighted straight-line fit of the points nearest to it,
// with tricube weights over the window's half-width; later passes multiply
// in bisquare robustness weights from six times the median absolute
// residual, so outliers lose their pull. Points within delta of the last
// fitted point are interpolated, not fitted.
//
// x must be ascending (ties allowed). Every stored value is finite: one
// that is not becomes 1.79e308.

// The fitted values and residuals of n points into fitted[0..n-1] and
// residuals[0..n-1] (the residuals hold the local weights while a pass
// runs). The settings are bounded before use. Polls for the user's abort
// at every phase of every local fit, through abort when given, else
// through one of its own with a 500 ms interval; the check is begun here
// and ended on every way out, so the application's busy flag is clear
// afterwards. True when aborted: fitted then holds what the passes reached.
// With no point nothing is touched; one point is its own fitted value.
[[nodiscard]] bool weightedSmooth(const double *x, const double *y, int n, double *fitted, double *residuals,
                                  const WeightedSmoothSettings &settings, AbortCheck *abort = nullptr);

// One local fit at xs over the window [nleft, nright] of n points, also
// taking the ties past nright: into *fitted (0 when no point has weight, ok
// then false). weights is the local-weight work vector of n values;
// robustness, when not null, the robustness weights to multiply in. True
// when aborted.
[[nodiscard]] bool weightedLocalFit(const double *x, const double *y, int n, double xs, double *fitted, int nleft,
                                    int nright, double *weights, const double *robustness, bool *ok,
                                    AbortCheck &abort);
