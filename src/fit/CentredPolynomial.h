#pragma once

// A polynomial of order 1-9 in t = (x - center) / halfRange, the form in
// which the polynomial fit solves its least squares: far from x = 0 (years,
// dates) the raw powers of x lose every digit, and the curve drawn from
// the raw coefficients with them.
struct CentredPolynomial
{
    static constexpr int MaxOrder = 9;

    double center = 0.0;
    double halfRange = 1.0;
    int order = 0;
    double a[MaxOrder + 1] = {};   // a[j] multiplies t^j

    double valueAt(double x) const
    {
        const double t = (x - center) / halfRange;
        double value = a[order];
        for (int j = order - 1; j >= 0; --j)
            value = value * t + a[j];
        return value;
    }

    // The coefficients M0..M(order) of the same polynomial in raw powers
    // of x, expanded in extended precision so that the expansion adds no
    // rounding of its own to what the raw form must lose anyway.
    void rawCoefficients(double *m) const;
};
