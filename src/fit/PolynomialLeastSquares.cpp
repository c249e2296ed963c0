#include "fit/PolynomialLeastSquares.h"

#include "fit/CentredPolynomial.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int MaxColumns = CentredPolynomial::MaxOrder + 1;
constexpr int BlockRows = 256;

// True when the points hold at least `wanted` different x.
bool hasDistinctX(const QPointF *points, int n, int wanted)
{
    double seen[MaxColumns];
    int count = 0;
    for (int i = 0; i < n && count < wanted; ++i) {
        const double x = points[i].x();
        if (std::find(seen, seen + count, x) == seen + count)
            seen[count++] = x;
    }
    return count >= wanted;
}

// The upper triangle R (columns 0..c-1) with Q^T y beside it (column c) of
// the rows seen so far.
struct TriangularFactor
{
    int columns = 0;
    double r[MaxColumns][MaxColumns + 1] = {};

    // Folds m rows, held column by column in w[j][0..m), into R: one
    // Householder reflection per column meets R's diagonal with the
    // block's entries below it.
    void absorb(double (*w)[BlockRows], int m)
    {
        const int c = columns;
        for (int k = 0; k < c; ++k) {
            const double *wk = w[k];
            double below = 0.0;
            for (int i = 0; i < m; ++i)
                below += wk[i] * wk[i];
            if (below == 0.0)
                continue;
            const double rkk = r[k][k];
            const double norm = std::sqrt(rkk * rkk + below);
            // The sign of alpha opposite to r[k][k] keeps v0 free of
            // cancellation.
            const double alpha = rkk > 0.0 ? -norm : norm;
            const double v0 = rkk - alpha;
            const double twoOverVtv = 2.0 / (v0 * v0 + below);
            for (int j = k + 1; j <= c; ++j) {
                double *wj = w[j];
                double d = v0 * r[k][j];
                for (int i = 0; i < m; ++i)
                    d += wk[i] * wj[i];
                const double f = d * twoOverVtv;
                r[k][j] -= f * v0;
                for (int i = 0; i < m; ++i)
                    wj[i] -= f * wk[i];
            }
            r[k][k] = alpha;
        }
    }
};

} // namespace

bool solvePolynomialLeastSquares(const QPointF *points, int n, int order, CentredPolynomial &result)
{
    if (order < 1 || order > CentredPolynomial::MaxOrder)
        return true;
    const int c = order + 1;
    if (n < c || !hasDistinctX(points, n, c))
        return true;
    double lo = points[0].x();
    double hi = lo;
    for (int i = 1; i < n; ++i) {
        lo = std::min(lo, points[i].x());
        hi = std::max(hi, points[i].x());
    }
    CentredPolynomial p;
    p.order = order;
    p.center = lo + 0.5 * (hi - lo);
    p.halfRange = 0.5 * (hi - lo);
    if (!std::isfinite(p.center) || !std::isfinite(p.halfRange) || p.halfRange <= 0.0)
        return true;

    TriangularFactor factor;
    factor.columns = c;
    double w[MaxColumns + 1][BlockRows];
    for (int start = 0; start < n; start += BlockRows) {
        const int m = std::min(BlockRows, n - start);
        const QPointF *block = points + start;
        for (int i = 0; i < m; ++i) {
            const double t = (block[i].x() - p.center) / p.halfRange;
            double power = 1.0;
            for (int j = 0; j < c; ++j) {
                w[j][i] = power;
                power *= t;
            }
            w[c][i] = block[i].y();
        }
        factor.absorb(w, m);
    }

    for (int k = c - 1; k >= 0; --k) {
        if (factor.r[k][k] == 0.0)
            return true;
        double sum = factor.r[k][c];
        for (int j = k + 1; j < c; ++j)
            sum -= factor.r[k][j] * p.a[j];
        p.a[k] = sum / factor.r[k][k];
    }
    result = p;
    return false;
}
