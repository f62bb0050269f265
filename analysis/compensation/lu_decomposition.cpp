/*
 * Factors a square matrix in place into a unit lower and an upper triangle, which then serve to
 * solve for one right-hand side after another. LUBackSubstitute needs the factored matrix and the
 * row exchanges in index from the same LUDecompose call. InvertMatrix runs that pair, solving once
 * per unit vector.
 */
#include "analysis/compensation/lu_decomposition.h"

#include <cmath>
#include <utility>

namespace
{

constexpr double kTiny = 1e-20;

int SizeOf(const tDoubleArray2D &a)
{
    const int m = int(a.size()) - 1;
    for (int i = 1; i <= m; ++i)
        if (a[i].size() < m + 1)
            throw Exception(QStringLiteral("The matrix is not square"));
    return m;
}

// 1 / the largest absolute value of each row, for the implicit pivoting.
tDoubleArray RowScales(const tDoubleArray2D &a, int m)
{
    tDoubleArray scale(m + 1, 0.0);
    for (int i = 1; i <= m; ++i) {
        double big = 0;
        for (int j = 1; j <= m; ++j)
            big = std::max(big, std::fabs(a[i][j]));
        // Caught before the division below. A row (2, -8) gets the scale 1/8 = 0.125.
        if (big == 0)
            throw ESingularMatrix(QStringLiteral("Singular matrix: row %1 is all zero").arg(i));
        scale[i] = 1.0 / big;
    }
    return scale;
}

} // namespace

int LUDecompose(tDoubleArray2D &a, tIntArray &index, double &parity)
{
    const int m = SizeOf(a);
    parity = 1.0;
    index.fill(0, m + 1);
    tDoubleArray scale = RowScales(a, m);
    int replaced = 0;
    for (int j = 1; j <= m; ++j) {
        // The elements above the diagonal are finished first, because the sums for row j and below
        // read them as a[k][j].
        for (int i = 1; i < j; ++i) {
            double sum = a[i][j];
            for (int k = 1; k < i; ++k)
                sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
        }
        double big = 0;
        int imax = j;
        for (int i = j; i <= m; ++i) {
            double sum = a[i][j];
            for (int k = 1; k < j; ++k)
                sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
            // A candidate is measured against its row's largest original element, so multiplying a
            // whole row by 1000 does not make it a likelier pivot.
            const double candidate = scale[i] * std::fabs(sum);
            if (candidate >= big) { // on equal values the later row wins
                big = candidate;
                imax = i;
            }
        }
        if (imax != j) {
            // Whole rows move, with the multipliers already stored left of column j, so both
            // triangles stay matched to the exchanged order. scale[j] needs no update, since row j
            // is not a candidate in later columns.
            std::swap(a[imax], a[j]);
            parity = -parity;
            scale[imax] = scale[j];
        }
        index[j] = imax;
        if (a[j][j] == 0) {
            a[j][j] = kTiny;
            ++replaced;
        }
        if (j < m) {
            const double factor = 1.0 / a[j][j];
            for (int i = j + 1; i <= m; ++i)
                a[i][j] *= factor;
        }
    }
    return replaced;
}

void LUBackSubstitute(const tDoubleArray2D &a, const tIntArray &index, tDoubleArray &b)
{
    const int m = int(a.size()) - 1;
    // The first row whose right-hand side is not zero, or 0 while none is found (rows count from
    // 1). Earlier rows contribute nothing to the sums, which saves work on the unit vectors of
    // InvertMatrix.
    int ii = 0;
    for (int i = 1; i <= m; ++i) {
        const int ip = index[i];
        double sum = b[ip];
        // Replays the exchanges one row at a time, in the order LUDecompose made them.
        b[ip] = b[i];
        if (ii != 0) {
            for (int j = ii; j < i; ++j)
                sum -= a[i][j] * b[j];
        } else if (sum != 0) {
            ii = i;
        }
        b[i] = sum;
    }
    for (int i = m; i >= 1; --i) {
        double sum = b[i];
        for (int j = i + 1; j <= m; ++j)
            sum -= a[i][j] * b[j];
        b[i] = sum / a[i][i];
    }
}

int InvertMatrix(tDoubleArray2D &a, tDoubleArray2D &result)
{
    const int m = SizeOf(a);
    tIntArray index;
    double parity = 1;
    const int replaced = LUDecompose(a, index, parity);
    result = tDoubleArray2D(m + 1, tDoubleArray(m + 1, 0.0));
    tDoubleArray column(m + 1);
    for (int i = 1; i <= m; ++i) {
        column.fill(0.0);
        column[i] = 1.0;
        LUBackSubstitute(a, index, column);
        for (int j = 1; j <= m; ++j)
            result[j][i] = column[j];
    }
    return replaced;
}
