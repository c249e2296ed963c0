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

// sum a[i] b[i] over m, in four running sums: one chain of additions would
// wait on each add in turn.
double dot(const double *a, const double *b, int m)
{
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    int i = 0;
    for (; i + 4 <= m; i += 4) {
        s0 += a[i] * b[i];
        s1 += a[i + 1] * b[i + 1];
        s2 += a[i + 2] * b[i + 2];
        s3 += a[i + 3] * b[i + 3];
    }
    for (; i < m; ++i)
        s0 += a[i] * b[i];
    return (s0 + s1) + (s2 + s3);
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
            const double below = dot(wk, wk, m);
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
                const double f = (v0 * r[k][j] + dot(wk, wj, m)) * twoOverVtv;
                r[k][j] -= f * v0;
                for (int i = 0; i < m; ++i)
                    wj[i] -= f * wk[i];
            }
            r[k][k] = alpha;
        }
    }
};

} // namespace

bool solvePolynomialLeastSquares(const QPointF *points, int n, int order, CentredPolynomial &result, double *fitR)
{
    if (order < 1 || order > CentredPolynomial::MaxOrder)
        return true;
    const int c = order + 1;
    if (n < c || !hasDistinctX(points, n, c))
        return true;
    double lo = points[0].x(), hi = lo, loY = points[0].y(), hiY = loY, sumY = 0.0;
    for (int i = 0; i < n; ++i) {
        lo = std::min(lo, points[i].x());
        hi = std::max(hi, points[i].x());
        loY = std::min(loY, points[i].y());
        hiY = std::max(hiY, points[i].y());
        sumY += points[i].y();
    }
    const double meanY = sumY / n;
    CentredPolynomial p;
    p.order = order;
    p.center = lo + 0.5 * (hi - lo);
    p.halfRange = 0.5 * (hi - lo);
    if (!std::isfinite(p.center) || !std::isfinite(p.halfRange) || p.halfRange <= 0.0)
        return true;

    TriangularFactor factor;
    factor.columns = c;
    double w[MaxColumns + 1][BlockRows];
    double total = 0.0;   // sum of (y - mean)^2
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
            w[c][i] = block[i].y() - meanY;
        }
        total += dot(w[c], w[c], m);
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
    p.a[0] += meanY;
    if (fitR) {
        // The first column is the constant one, and y less its mean has no
        // part along it: the explained sum of squares is that of Q^T y
        // along the other columns.
        double explained = 0.0;
        for (int k = 1; k < c; ++k)
            explained += factor.r[k][c] * factor.r[k][c];
        const double r = loY == hiY || !(total > 0.0) ? 0.0 : std::sqrt(explained / total);
        *fitR = std::isfinite(r) ? std::min(1.0, r) : 1.0;
    }
    result = p;
    return false;
}
