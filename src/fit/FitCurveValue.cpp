#include "fit/FitCurveValue.h"

#include <algorithm>
#include <cmath>

bool fitCurveValue(const QVector<double> &curveX, const QVector<double> &curveY, double x, double &value)
{
    const int n = std::min(curveX.size(), curveY.size());
    if (n == 0)
        return true;
    if (n == 1) {
        value = curveY.at(0);
        return false;
    }
    int a = 0;
    if (x > curveX.at(n - 1)) {
        a = n - 2;
    } else if (n >= 3 && !(x < curveX.at(0))) {
        // The a with X[a] <= x < X[a + 1]; the last point belongs to the
        // last segment.
        const auto upper = std::upper_bound(curveX.cbegin(), curveX.cbegin() + n, x);
        a = qBound(0, int(upper - curveX.cbegin()) - 1, n - 2);
    }
    const double xa = curveX.at(a);
    // Next to a point (relative to its size) the point's own value is
    // taken: the interpolation would only add rounding.
    if (std::min(std::fabs(x), std::fabs(xa)) >= 1e12 * std::fabs(x - xa)) {
        value = curveY.at(a);
        return false;
    }
    const double ya = curveY.at(a);
    value = ya + (curveY.at(a + 1) - ya) * (x - xa) / (curveX.at(a + 1) - xa);
    return false;
}
