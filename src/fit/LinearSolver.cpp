/*
 * Factorizes a copy of a matrix, then replays that factorization on right-hand sides. Rows stay
 * where they are stored: m_pivot maps a position in the elimination order to a row, and both
 * methods reach m_rows through it. solve needs a preceding decompose that returned false for the
 * same n.
 */
#include "fit/LinearSolver.h"

#include <cmath>

LinearSolver::LinearSolver()
{
    for (int r = 0; r < MaxDimension; ++r) {
        m_pivot[r] = 0;
        for (int c = 0; c < MaxDimension; ++c)
            m_rows[r][c] = 0.0;
    }
}

bool LinearSolver::decompose(const double *a, int n)
{
    if (n < 1 || n > MaxDimension)
        return true;
    double scale[MaxDimension];
    for (int r = 0; r < n; ++r) {
        double largest = 0.0;
        for (int c = 0; c < n; ++c) {
            m_rows[r][c] = a[r * n + c];
            largest = std::fmax(largest, std::fabs(m_rows[r][c]));
        }
        if (largest == 0.0)
            return true;
        // Rows compete for the pivot by relative size: (1, 1000) offers 0.001 in column 0 and
        // loses to (1, 1), which offers 1.
        scale[r] = 1.0 / largest;
        m_pivot[r] = qint16(r);
    }
    for (int k = 0; k < n - 1; ++k) {
        int chosen = k;
        double best = std::fabs(m_rows[m_pivot[k]][k]) * scale[m_pivot[k]];
        for (int j = k + 1; j < n; ++j) {
            const double size = std::fabs(m_rows[m_pivot[j]][k]) * scale[m_pivot[j]];
            if (size > best) {   // the first of equal candidates stays
                best = size;
                chosen = j;
            }
        }
        if (best == 0.0)
            return true;
        qSwap(m_pivot[k], m_pivot[chosen]);
        const double *pivotRow = m_rows[m_pivot[k]];
        for (int i = k + 1; i < n; ++i) {
            double *row = m_rows[m_pivot[i]];
            const double m = row[k] / pivotRow[k];
            // Elimination makes this entry zero, so its place keeps the multiplier for solve's
            // forward pass.
            row[k] = m;
            if (m != 0.0) {
                for (int c = k + 1; c < n; ++c)
                    row[c] -= m * pivotRow[c];
            }
        }
    }
    // The loop picks no pivot for the last column, so its diagonal is tested here.
    return m_rows[m_pivot[n - 1]][n - 1] == 0.0;
}

void LinearSolver::solve(double *x, const double *b, int n) const
{
    if (n < 1 || n > MaxDimension)
        return;
    for (int i = 0; i < n; ++i) {
        const double *row = m_rows[m_pivot[i]];
        // b is read in pivot order while x fills by position, so the two must not share an array:
        // x[0] could overwrite b[0] before it is read.
        double sum = b[m_pivot[i]];
        for (int c = 0; c < i; ++c)
            sum -= row[c] * x[c];
        x[i] = sum;
    }
    for (int i = n - 1; i >= 0; --i) {
        const double *row = m_rows[m_pivot[i]];
        double sum = x[i];
        for (int c = i + 1; c < n; ++c)
            sum -= row[c] * x[c];
        x[i] = sum / row[i];
    }
}
