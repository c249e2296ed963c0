/*
 * Smooths ascending data by fitting weighted lines at selected points, interpolating between them,
 * and repeating with less weight on large residuals. weightedSmooth slides a window of constant
 * point count along x and has weightedLocalFit turn the local weights into coefficients applied to
 * y. Between passes, robustnessWeights converts the residuals into multipliers for the next pass.
 * The residuals array is shared: it holds local weights during a pass and is rewritten with real
 * residuals after it.
 */
#include "fit/WeightedSmooth.h"

#include "core/AbortCheck.h"
#include "fit/RegressionFits.h"
#include "fit/WeightedSmoothSettings.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr int AbortIntervalMs = 500;

inline double cube(double v) { return v * v * v; }

// Ends the check on every way out of the fit.
class AbortScope
{
public:
    explicit AbortScope(AbortCheck &check) : check(check) { check.begin(); }
    ~AbortScope() { check.end(); }
    // A copy would end the same check twice.
    AbortScope(const AbortScope &) = delete;
    AbortScope &operator=(const AbortScope &) = delete;

private:
    AbortCheck &check;
};

// The bisquare weights of the residuals from cmad, six times their median
// absolute value. order is a work vector of n values.
void robustnessWeights(const double *residuals, int n, double *weights, std::vector<double> &order)
{
    for (int j = 0; j < n; ++j)
        order[size_t(j)] = std::fabs(residuals[j]);
    // Only the two middle order statistics are needed; a vector already in
    // order holds them in place.
    const size_t lo = size_t(n - n / 2 - 1), hi = size_t(n / 2);
    // For n = 5 both lo and hi are 2; for n = 4 they are 1 and 2.
    if (!std::is_sorted(order.begin(), order.end())) {
        std::nth_element(order.begin(), order.begin() + std::ptrdiff_t(hi), order.end());
        // The first selection left nothing larger than order[hi] in front of it, so the second
        // needs to search only that part.
        if (lo != hi)
            std::nth_element(order.begin(), order.begin() + std::ptrdiff_t(lo), order.begin() + std::ptrdiff_t(hi));
    }
    // Three times the sum of the two middle values is six times their mean: 1 and 3 have the
    // median 2 and give 12.
    const double cmad = 3.0 * (order[lo] + order[hi]);
    const double c9 = 0.999 * cmad, c1 = 0.001 * cmad;
    for (int j = 0; j < n; ++j) {
        const double r = std::fabs(residuals[j]);
        // With cmad = 0 a zero residual gets 1 here and the others fall through to 0, so the
        // division by cmad is not reached. A residual of half cmad gets 0.75 squared, 0.5625.
        if (r <= c1)
            weights[j] = 1.0;
        else if (r <= c9) {
            const double u = r / cmad;
            weights[j] = (1.0 - u * u) * (1.0 - u * u);
        } else
            weights[j] = 0.0;
    }
}

} // namespace

bool weightedLocalFit(const double *x, const double *y, int n, double xs, double *fitted, int nleft, int nright,
                      double *weights, const double *robustness, bool *ok, AbortCheck &abort)
{
    const double range = x[n - 1] - x[0];
    // The distance to the farther end of the window, at which the tricube weight reaches 0.
    const double h = std::fmax(xs - x[nleft], x[nright] - xs);
    const double h9 = 0.999 * h, h1 = 0.001 * h;

    double sum = 0.0;
    int j = nleft;
    for (; j < n; ++j) {
        // Cleared first, since the later loops run over the whole stretch from nleft, including
        // points out of reach on the left.
        weights[j] = 0.0;
        const double r = std::fabs(x[j] - xs);
        if (r <= h9) {
            // At half of h the weight is 0.875 cubed, about 0.67. When h is 0 the tied points take
            // the first case, which avoids 0 / 0.
            weights[j] = r <= h1 ? 1.0 : cube(1.0 - cube(r / h));
            if (robustness)
                weights[j] *= robustness[j];
            sum += weights[j];
        } else if (x[j] > xs) {
            // x ascends, so no later point can be within reach.
            break;
        }
    }
    // The ties past nright are taken as well: j is the first point not taken.
    const int end = j;
    if (abort.checkAbort())
        return true;
    // Happens when the robustness weights cancel every point in reach; weightedSmooth then uses
    // the point's own y.
    if (sum <= 0.0) {
        *fitted = 0.0;
        *ok = false;
        return false;
    }
    *ok = true;
    for (j = nleft; j < end; ++j)
        weights[j] /= sum;
    if (abort.checkAbort())
        return true;

    if (h > 0.0) {
        // A weighted line through the local points, evaluated at xs, when
        // they spread enough for a slope.
        double a = 0.0;
        for (j = nleft; j < end; ++j)
            a += weights[j] * x[j];
        if (abort.checkAbort())
            return true;
        double c = 0.0;
        for (j = nleft; j < end; ++j) {
            const double d = x[j] - a;
            c += weights[j] * (d * d);
        }
        // Compares the weighted standard deviation of the local x with the whole range. Below the
        // threshold the weights stay as they are and the result is a weighted mean.
        if (std::sqrt(c) > 0.001 * range) {
            // Folds the line into the weights, so their sum with y is its value at xs. For x = 0
            // and 2 with weights 0.5 each and xs = 2, a, c and b are 1 and the weights become 0
            // and 1.
            const double b = (xs - a) / c;
            for (j = nleft; j < end; ++j)
                weights[j] *= b * (x[j] - a) + 1.0;
            if (abort.checkAbort())
                return true;
        }
    }
    double value = 0.0;
    for (j = nleft; j < end; ++j)
        value += weights[j] * y[j];
    *fitted = finiteOrErrorValue(value);
    return abort.checkAbort();
}

bool weightedSmooth(const double *x, const double *y, int n, double *fitted, double *residuals,
                    const WeightedSmoothSettings &raw, AbortCheck *abortCheck)
{
    if (n <= 0)
        return false;
    if (n == 1) {
        fitted[0] = finiteOrErrorValue(y[0]);
        residuals[0] = finiteOrErrorValue(y[0] - fitted[0]);
        return false;
    }
    const WeightedSmoothSettings settings = raw.bounded();
    const int ns = settings.pointsPerLocalFit(n);
    const double delta = settings.deltaFraction * (x[n - 1] - x[0]);

    // Declared before the scope, so it is destroyed after the scope has ended the check.
    std::optional<AbortCheck> ownCheck;
    if (!abortCheck)
        abortCheck = &ownCheck.emplace(AbortIntervalMs);
    AbortCheck &abort = *abortCheck;
    const AbortScope scope(abort);

    std::vector<double> robustness(static_cast<size_t>(n), 0.0), order(static_cast<size_t>(n));
    // Two robustness iterations make three passes, the first of them without robustness weights.
    for (int iter = 1; iter <= settings.robustnessIterations + 1; ++iter) {
        int nleft = 0, nright = ns - 1;
        // last is the latest point with a final value in this pass, -1 before the first; i is the
        // next to fit.
        int last = -1, i = 0;
        for (;;) {
            // Move the window right while that brings its far end nearer.
            while (nright < n - 1 && x[nright + 1] - x[i] < x[i] - x[nleft]) {
                // Both ends move together, keeping ns points. For x = 0, 1, 2, 3 and a window on
                // the first three, i = 2 moves it once, since 1 < 2.
                ++nleft;
                ++nright;
            }
            bool ok = false;
            if (weightedLocalFit(x, y, n, x[i], &fitted[i], nleft, nright, residuals,
                                 iter > 1 ? robustness.data() : nullptr, &ok, abort))
                return true;
            if (!ok)
                fitted[i] = finiteOrErrorValue(y[i]);
            if (last < i - 1) {
                // The points skipped within delta: linear interpolation.
                const double denom = x[i] - x[last];
                for (int j = last + 1; j < i; ++j) {
                    const double alpha = (x[j] - x[last]) / denom;
                    fitted[j] = finiteOrErrorValue(alpha * fitted[i] + (1.0 - alpha) * fitted[last]);
                }
            }
            last = i;
            const double cut = x[last] + delta;
            int j = last + 1;
            for (; j < n; ++j) {
                if (x[j] > cut)
                    break;
                // Ties take the fitted value and carry last along, so x[i] exceeds x[last] at the
                // next fit and the interpolation does not divide by zero.
                if (x[j] == x[last]) {
                    fitted[j] = fitted[last];
                    last = j;
                }
            }
            // Goes to the farthest point within delta, but at least one ahead. With x = 0, 1, 2,
            // 3, last = 0 and delta = 2.5, j stops at 3 and i becomes 2, leaving point 1 to
            // interpolation.
            i = std::max(last + 1, j - 1);
            // Must be tested before i is used again, as i can now equal n.
            if (last >= n - 1)
                break;
        }
        for (int j = 0; j < n; ++j)
            residuals[j] = finiteOrErrorValue(y[j] - fitted[j]);
        if (iter > settings.robustnessIterations)
            break;
        robustnessWeights(residuals, n, robustness.data(), order);
    }
    return false;
}
