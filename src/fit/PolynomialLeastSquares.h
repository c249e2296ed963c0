#pragma once

#include <QPointF>

struct CentredPolynomial;

// Least squares polynomial of order 1-9 through n points, solved by
// Householder QR in the centred and scaled basis of CentredPolynomial
// (t in [-1, 1]), of y less its mean, so that a y large against its spread
// keeps its digits. The rows are reduced a block at a time into the
// triangular factor, so a million points need no design matrix. True,
// result untouched, when the design is rank deficient: fewer distinct x
// than coefficients, or a range of x that is not finite.
//
// With fitR, also the R of the fit, the correlation of y with the fitted
// values: sqrt(explained / total sum of squares), the explained part taken
// from the factor itself (no cancellation when R is small); 0 for a
// constant y.
[[nodiscard]] bool solvePolynomialLeastSquares(const QPointF *points, int n, int order, CentredPolynomial &result,
                                               double *fitR = nullptr);
