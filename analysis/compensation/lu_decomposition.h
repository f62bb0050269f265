#pragma once

// Crout LU decomposition with implicit partial pivoting, back substitution and inversion, for
// the small matrices of the automatic compensation calculator. Matrices and vectors are
// 1-based: a matrix of size m has m + 1 rows of m + 1 elements, and row 0 and column 0 are
// left aside.

#include "foundation/shared_types.h"
#include "platform/error.h"

// A matrix with a row of zeros: it has no inverse.
CQ_DECLARE_EXCEPTION(ESingularMatrix, Exception);

// Decomposes a in place; index receives the row exchanges, parity +1 or -1 by their number.
// A zero pivot is replaced by 1e-20 and the decomposition goes on; the number of pivots so
// replaced is returned (a caller that needs a sound inverse treats any as singular).
// A row that is all zero raises ESingularMatrix.
int LUDecompose(tDoubleArray2D &a, tIntArray &index, double &parity);

// Solves with the decomposed matrix; b (1-based) is replaced by the solution.
void LUBackSubstitute(const tDoubleArray2D &a, const tIntArray &index, tDoubleArray &b);

// result becomes the inverse of a (both 1-based); a is left decomposed. Returns the number of
// replaced zero pivots, as LUDecompose.
int InvertMatrix(tDoubleArray2D &a, tDoubleArray2D &result);
