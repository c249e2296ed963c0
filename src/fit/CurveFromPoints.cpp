#include "fit/CurveFromPoints.h"

#include "data/ColumnCurveFit.h"
#include "fit/CubicSpline.h"
#include "fit/CurveGrid.h"
#include "fit/FitKinds.h"
#include "fit/FitRecordBounds.h"
#include "fit/RegressionFits.h"
#include "fit/StinemanInterpolation.h"

#include <cmath>
#include <vector>

namespace {

// The symmetric exponentially weighted average of the grid values into
// out: a forward pass over the past samples and a backward one over the
// coming ones, each over m of them divided by 2 (1 - q^m) / (1 - q).
void smooth(const std::vector<double> &values, int window, QVector<double> &out)
{
    const int count = int(values.size());
    const double q = std::pow(10.0, -1.0 / window);
    // power[k] = q^k by repeated multiplication, k = 0 .. window.
    std::vector<double> power(size_t(window) + 1);
    power[0] = 1.0;
    for (int k = 1; k <= window; ++k)
        power[size_t(k)] = power[size_t(k - 1)] * q;
    auto samples = [&](int i) {
        if (i < window)
            return i + 1;
        if (i >= count - window)
            return count - i;
        return window;
    };
    const double *v = values.data();
    double *result = out.data();
    for (int i = 0; i < count; ++i) {
        const int m = samples(i);
        const double norm = 2.0 * (1.0 - power[size_t(m)]) / (1.0 - q);
        // The samples k steps back and ahead, weighted by q^k; four sums
        // each, so that the additions need not wait on one another.
        const double *w = power.data(), *c = v + i;
        double f0 = 0.0, f1 = 0.0, f2 = 0.0, f3 = 0.0, b0 = 0.0, b1 = 0.0, b2 = 0.0, b3 = 0.0;
        int k = 0;
        for (; k + 4 <= m; k += 4) {
            f0 += w[k] * c[-k];
            f1 += w[k + 1] * c[-k - 1];
            f2 += w[k + 2] * c[-k - 2];
            f3 += w[k + 3] * c[-k - 3];
            b0 += w[k] * c[k];
            b1 += w[k + 1] * c[k + 1];
            b2 += w[k + 2] * c[k + 2];
            b3 += w[k + 3] * c[k + 3];
        }
        for (; k < m; ++k) {
            f0 += w[k] * c[-k];
            b0 += w[k] * c[k];
        }
        const double forward = (f0 + f1) + (f2 + f3), backward = (b0 + b1) + (b2 + b3);
        result[i] = finiteOrErrorValue(forward / norm + backward / norm);
    }
}

} // namespace

int smoothWindowFor(int count)
{
    return qBound(1, count / 10, kMaxSmoothWindow);
}

void computeCurveFromPoints(ColumnCurveFit &fit, int scaleType, const double *x, const double *y,
                            const double *derivatives, int n, int window)
{
    if (n < 1 || (fit.kind != FitKind::CubicSpline && fit.kind != FitKind::Smooth && fit.kind != FitKind::Interpolate))
        return;
    const int count = FitRecordBounds::curvePointCount(fit.resultsStamp);
    const CurveGrid grid(x[0], x[n - 1], count, scaleType);

    fit.resultsStamp = count;
    fit.resultX.resize(count);
    fit.resultY.resize(count);
    if (fit.kind == FitKind::CubicSpline) {
        for (int i = 0; i < count; ++i) {
            const double t = grid.x(i);
            fit.resultX[i] = finiteOrErrorValue(t);
            fit.resultY[i] = splineValue(x, y, derivatives, n, t);
        }
        return;
    }
    std::vector<double> values(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double t = grid.x(i);
        fit.resultX[i] = finiteOrErrorValue(t);
        values[size_t(i)] = stinemanValue(x, y, derivatives, n, t);
    }
    if (fit.kind == FitKind::Interpolate) {
        for (int i = 0; i < count; ++i)
            fit.resultY[i] = values[size_t(i)];
        return;
    }
    smooth(values, qBound(1, window, count / 2), fit.resultY);
}
