#include "fit/CubicSpline.h"

#include "fit/IntervalSearch.h"
#include "fit/RegressionFits.h"

#include <vector>

void splineSecondDerivatives(const double *x, const double *y, int n, double yp1, double ypn, double *y2)
{
    if (n < 2) {
        for (int i = 0; i < n; ++i)
            y2[i] = 0.0;
        return;
    }
    std::vector<double> u(size_t(n), 0.0);
    if (yp1 > kNaturalSplineEnd) {
        y2[0] = u[0] = 0.0;
    } else {
        y2[0] = -0.5;
        u[0] = (3.0 / (x[1] - x[0])) * ((y[1] - y[0]) / (x[1] - x[0]) - yp1);
    }
    // The tridiagonal system, decomposed on the way up.
    for (int i = 1; i < n - 1; ++i) {
        const double sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
        const double p = sig * y2[i - 1] + 2.0;
        y2[i] = (sig - 1.0) / p;
        const double d = (y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
        u[size_t(i)] = (6.0 * d / (x[i + 1] - x[i - 1]) - sig * u[size_t(i - 1)]) / p;
    }
    double qn = 0.0, un = 0.0;
    if (!(ypn > kNaturalSplineEnd)) {
        qn = 0.5;
        un = (3.0 / (x[n - 1] - x[n - 2])) * (ypn - (y[n - 1] - y[n - 2]) / (x[n - 1] - x[n - 2]));
    }
    y2[n - 1] = (un - qn * u[size_t(n - 2)]) / (qn * y2[n - 2] + 1.0);
    for (int k = n - 2; k >= 0; --k)
        y2[k] = y2[k] * y2[k + 1] + u[size_t(k)];
}

double splineValue(const double *x, const double *y, const double *y2, int n, double t)
{
    if (n <= 0)
        return kFitErrorValue;
    if (n == 1)
        return finiteOrErrorValue(y[0]);
    const int lo = intervalBelow(x, n, t), hi = lo + 1;
    const double h = x[hi] - x[lo];
    const double a = (x[hi] - t) / h, b = (t - x[lo]) / h;
    const double value = a * y[lo] + b * y[hi] + ((a * a * a - a) * y2[lo] + (b * b * b - b) * y2[hi]) * (h * h) / 6.0;
    return finiteOrErrorValue(value);
}
