#pragma once

#include <QPointF>
#include <QVector>

struct FitResult;

// The statistics of a line y = m0 + m1 x (m0 = 0 with zeroIntercept) over
// the points, into the result, whose m0, m1, alpha, zeroIntercept and
// limits (x filled in, limitCount entries, else no limits are computed)
// are set. Sums are taken about the means and the residuals summed
// directly, so x far from 0 against its spread (dates in seconds) keeps its
// digits. Non-zero on failure: fewer than 3 points, a quotient by exactly
// zero (all x equal, a perfect fit) or a distribution that reports an
// error; the fields are then filled as far as they go, with 1.79e308 in
// place of what is not finite.
qint16 computeRegressionStatistics(const QVector<QPointF> &points, FitResult &result);

// The two-sided probability of Student's t with df degrees of freedom,
// I_{df/(df + t^2)}(df/2, 1/2); err set when the beta function fails.
double twoSidedTProbability(double t, double df, bool &err);
