#include "fit/CentredPolynomial.h"

void CentredPolynomial::rawCoefficients(double *m) const
{
    // sum a_j ((x - c) / s)^j by Horner's rule on polynomials in x:
    // p <- p (x - c) / s + a_j, from the highest order down.
    const long double c = center;
    const long double s = halfRange;
    long double p[MaxOrder + 1] = {};
    for (int j = order; j >= 0; --j) {
        // p (x - c): each coefficient moves up one power, less c times itself.
        for (int k = order; k >= 1; --k)
            p[k] = (p[k - 1] - c * p[k]) / s;
        p[0] = -c * p[0] / s + static_cast<long double>(a[j]);
    }
    for (int k = 0; k <= order; ++k)
        m[k] = static_cast<double>(p[k]);
}
