#pragma once

// Whole-row operations on the value and byte matrices: copies, parameters added, removed
// or picked. Rows are parameters; each is one contiguous run, so these are block copies.

#include "fcsdata/fcs_value_matrix.h"

#include <vector>

// target becomes a copy of source (width, size and values).
void CopyMatrix(const TFcsValueMatrix &source, TFcsValueMatrix &target);
void CopyMatrix(const TFcsByteMatrix &source, TFcsByteMatrix &target);

// Rebuilds the matrix with events columns and one row per entry of rows: the old row of
// that index, or zeros for -1 (and for an index the old matrix does not have). Events past
// the old matrix's are zero. The width stays.
void RebuildRows(TFcsValueMatrix &matrix, qint32 events, const std::vector<qint32> &rows);
void RebuildRows(TFcsByteMatrix &matrix, qint32 events, const std::vector<qint32> &rows);
