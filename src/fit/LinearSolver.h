#pragma once

#include <QtGlobal>

// A small dense solver of A x = b: Gaussian elimination with scaled
// partial pivoting, rows exchanged through an index vector, then forward
// and back substitution. The factorization stays in the workspace, so one
// decompose serves several right-hand sides. Singularity is an exact-zero
// test, without tolerance or condition estimate; non-finite entries
// propagate into the solution and the caller tests it.
class LinearSolver
{
public:
    static constexpr int MaxDimension = 16;

    // A zero workspace and a zero pivot vector.
    LinearSolver();

    // Copies the row-major n x n matrix a (left as it is) and factorizes
    // it. True when it is singular, or n is outside 1-16; solve must not
    // be called then.
    [[nodiscard]] bool decompose(const double *a, int n);
    // x = A^-1 b by the last factorization; b is left as it is.
    void solve(double *x, const double *b, int n) const;

    // The row that holds position i of the elimination order.
    int pivotRow(int i) const { return m_pivot[i]; }

private:
    qint16 m_pivot[MaxDimension];
    // Row r: the working copy of matrix row r and, once factorized, its
    // multipliers left of the diagonal position of the permuted order.
    double m_rows[MaxDimension][MaxDimension];
};
