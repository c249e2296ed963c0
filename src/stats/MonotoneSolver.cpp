/*
 * Finds where a monotone function reaches a target by keeping a bracket around the root and
 * guessing inside it. The two start points fix the direction and the first bracket; after that
 * each evaluation tightens one end and may add a point to the interpolation table. Guesses are
 * interpolated while the residual shrinks well and halve the bracket otherwise.
 */
#include "stats/MonotoneSolver.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct StoredPoint
{
    double x;
    double residual;
};

// The value at residual 0 of the polynomial through the points, x taken as a
// function of the residual (Neville and Aitken). NaN when two residuals are
// equal.
double interpolateAtZero(const std::vector<StoredPoint> &points)
{
    const size_t n = points.size();
    std::vector<double> p(n);
    for (size_t i = 0; i < n; ++i)
        p[i] = points[i].x;
    for (size_t level = 1; level < n; ++level) {
        for (size_t i = 0; i + level < n; ++i) {
            const double ri = points[i].residual;
            const double rj = points[i + level].residual;
            if (ri == rj)
                return std::nan("");
            // For the points (x = 1, residual -1) and (x = 3, residual 1) this gives (-1 - 3) /
            // (-2) = 2.
            p[i] = (-rj * p[i] + ri * p[i + 1]) / (ri - rj);
        }
    }
    return p[0];
}

} // namespace

MonotoneSearchResult solveMonotone(double target, const MonotoneFunction &f, double lowerBound,
                                   double upperBound, double tol, int maxEvaluations, int maxPoints, double x0,
                                   double x1)
{
    MonotoneSearchResult result;
    result.evaluations = 2;
    result.x = x1;
    if (maxPoints < 4 || !(upperBound > lowerBound) || !(tol > 0.0)) {
        result.status = kSearchInvalidCall;
        return result;
    }
    qint32 status = 0;
    const double r0 = f(x0, &status) - target;
    if (status) {
        result.x = x0;
        result.status = status;
        return result;
    }
    const double r1 = f(x1, &status) - target;
    if (status) {
        result.status = status;
        return result;
    }
    if (std::fabs(r0 - r1) < 1e-20) {
        result.status = kSearchFlatStart;
        return result;
    }

    // m: +1 for a rising function, -1 for a falling one.
    const double m = (x0 - x1) * (r0 - r1) > 0.0 ? 1.0 : -1.0;
    double low, high;
    // A sign change puts the root between the start points. Otherwise it lies beyond one of them,
    // and m tells which side, so the caller's bound closes the bracket.
    if (r0 * r1 <= 0.0) {
        low = std::fmin(x0, x1);
        high = std::fmax(x0, x1);
    } else if (r0 * m > 0.0) {
        low = lowerBound;
        high = std::fmin(x0, x1);
    } else {
        low = std::fmax(x0, x1);
        high = upperBound;
    }
    double lastResidual = std::fmin(std::fabs(r0), std::fabs(r1));

    std::vector<StoredPoint> points{{x0, r0}, {x1, r1}};
    int nextSlot = 2;   // rotating place once the table is full; the start points stay
    auto nextTrial = [&]() {
        // Equal residuals arrive here as NaN and fall back to the midpoint.
        const double t = interpolateAtZero(points);
        if (!std::isfinite(t) || t < low || t > high)
            return 0.5 * (low + high);
        return t;
    };

    double trial = nextTrial();
    for (;;) {
        result.x = trial;
        // lastResidual belongs to the point evaluated before, so the x returned is the next guess
        // made from it, not itself evaluated.
        if (lastResidual < tol)
            return result;
        if (result.evaluations + 1 > maxEvaluations) {
            result.status = kSearchTooManyEvaluations;
            return result;
        }
        const double r = f(trial, &status) - target;
        ++result.evaluations;
        if (status) {
            result.status = status;
            return result;
        }
        for (const StoredPoint &p : points) {
            // Compares the new point with each stored one: for a rising function a larger x must
            // not have a smaller residual. Equal residuals pass.
            if ((p.residual - r) * m * (p.x - trial) < 0.0) {
                result.status = kSearchNotMonotone;
                return result;
            }
        }
        if (r * m > 0.0)
            high = trial;
        else
            low = trial;
        double next;
        // After a residual of 0.5, one of 0.3 is stored and interpolated; one of 0.45 exceeds 0.4,
        // so it only moves the bracket.
        if (std::fabs(r) <= 0.8 * lastResidual) {
            if (int(points.size()) < maxPoints) {
                points.push_back({trial, r});
            } else {
                points[size_t(nextSlot)] = {trial, r};
                // With maxPoints = 4 the places used are 2, 3, 2, 3; the check for at least 4
                // keeps this range valid.
                nextSlot = nextSlot + 1 < maxPoints ? nextSlot + 1 : 2;
            }
            next = nextTrial();
        } else {
            next = 0.5 * (low + high);
        }
        lastResidual = std::fabs(r);
        trial = next;
    }
}
