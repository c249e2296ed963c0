#include "fit/StinemanInterpolation.h"

#include "fit/IntervalSearch.h"
#include "fit/RegressionFits.h"

#include <cmath>

namespace {

// The end slope from the end secant d and the slope next to the end.
double endSlope(double d, double next)
{
    if ((d > 0.0 && next < d) || (d < 0.0 && next > d))
        return 2.0 * d - next;
    if (d != 0.0 || d - next != 0.0)
        return d + std::fabs(d) * (d - next) / (std::fabs(d - next) + std::fabs(d));
    return 0.0;
}

} // namespace

void stinemanSlopes(const double *x, const double *y, int n, double *s)
{
    if (n < 2) {
        for (int i = 0; i < n; ++i)
            s[i] = 0.0;
        return;
    }
    if (n == 2) {
        // No inner slope to lean on: the straight line.
        s[0] = s[1] = (y[1] - y[0]) / (x[1] - x[0]);
        return;
    }
    for (int i = 1; i < n - 1; ++i) {
        const double dx1 = x[i] - x[i - 1], dy1 = y[i] - y[i - 1];
        const double dx2 = x[i + 1] - x[i], dy2 = y[i + 1] - y[i];
        const double w1 = dx2 * dx2 + dy2 * dy2, w2 = dx1 * dx1 + dy1 * dy1;
        s[i] = (dy1 * w1 + dy2 * w2) / (dx1 * w1 + dx2 * w2);
        // Where the data do not turn, a slope above three times the
        // flatter neighbouring secant would bend the curve back between
        // the points (circle slopes on unscaled axes do that where y
        // varies little against x); beside a flat step it is 0.
        if (dy1 * dy2 >= 0.0) {
            const double limit = 3.0 * std::fmin(std::fabs(dy1 / dx1), std::fabs(dy2 / dx2));
            if (std::fabs(s[i]) > limit)
                s[i] = std::copysign(limit, s[i]);
        }
    }
    s[0] = endSlope((y[1] - y[0]) / (x[1] - x[0]), s[1]);
    s[n - 1] = endSlope((y[n - 1] - y[n - 2]) / (x[n - 1] - x[n - 2]), s[n - 2]);
}

double stinemanValue(const double *x, const double *y, const double *s, int n, double t)
{
    if (n <= 0)
        return kFitErrorValue;
    if (n == 1)
        return finiteOrErrorValue(y[0]);
    const int lo = intervalBelow(x, n, t), hi = lo + 1;
    const double dt0 = t - x[lo], dt1 = t - x[hi];
    const double y0 = y[lo] + (y[hi] - y[lo]) / (x[hi] - x[lo]) * dt0;
    const double d1 = y[lo] + s[lo] * dt0 - y0;
    const double d2 = y[hi] + s[hi] * dt1 - y0;
    const double p = d1 * d2;
    double value = y0;
    if (p > 0.0)
        value = y0 + p / (d1 + d2);
    else if (p < 0.0)
        value = y0 + p * (dt0 + dt1) / ((d1 - d2) * (x[hi] - x[lo]));
    return finiteOrErrorValue(value);
}
