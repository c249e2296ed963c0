#pragma once

#include <QPointF>

struct CentredPolynomial;

// Least squares polynomial of order 1-9 through n points, solved by
// Householder QR in the centred and scaled basis of CentredPolynomial
// (t in [-1, 1]). The rows are reduced a block at a time into the
// triangular factor, so a million points need no design matrix. True,
// result untouched, when the design is rank deficient: fewer distinct x
// than coefficients, or a range of x that is not finite.
[[nodiscard]] bool solvePolynomialLeastSquares(const QPointF *points, int n, int order, CentredPolynomial &result);
