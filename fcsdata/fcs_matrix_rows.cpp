/*
 * Copies whole parameter rows between matrices as raw blocks, with the row pointer and value size
 * chosen by the matrix width. CopyMatrix sizes the target and fills it row by row. RebuildRows
 * fills a fresh matrix and moves it over the old one only at the end, so old rows stay readable
 * throughout.
 */
#include "fcsdata/fcs_matrix_rows.h"

#include <algorithm>
#include <cstring>

namespace {

std::size_t ValueBytes(uint8_t width)
{
    // Must agree with the switch in Row: any other width counts as 32-bit in both. 1000 events at
    // sw_16 make 2000 bytes.
    return width == sw_8 ? 1 : width == sw_16 ? 2 : 4;
}

const void *Row(const TFcsValueMatrix &m, qint32 param)
{
    switch (m.Width()) {
    case sw_8: return m.Column8(param);
    case sw_16: return m.Column16(param);
    default: return m.Column32(param);
    }
}

void *Row(TFcsValueMatrix &m, qint32 param)
{
    // The cast is sound because the matrix passed in is itself not const.
    return const_cast<void *>(Row(static_cast<const TFcsValueMatrix &>(m), param));
}

} // namespace

void CopyMatrix(const TFcsValueMatrix &source, TFcsValueMatrix &target)
{
    // Needs no zero fill, since the loop overwrites each row in full.
    target.AllocateForOverwrite(source.Events(), source.Params(), source.Width());
    const std::size_t bytes = std::size_t(source.Events()) * ValueBytes(source.Width());
    for (qint32 p = 0; p < source.Params() && bytes > 0; ++p)
        std::memcpy(Row(target, p), Row(source, p), bytes);
}

void CopyMatrix(const TFcsByteMatrix &source, TFcsByteMatrix &target)
{
    target.Allocate(source.Events(), source.Params(), false);
    const std::size_t bytes = std::size_t(source.Events());
    for (qint32 p = 0; p < source.Params() && bytes > 0; ++p)
        std::memcpy(target.Column(p), source.Column(p), bytes);
}

void RebuildRows(TFcsValueMatrix &matrix, qint32 events, const std::vector<qint32> &rows)
{
    TFcsValueMatrix rebuilt;
    rebuilt.Allocate(events, qint32(rows.size()), matrix.Width());
    const std::size_t size = ValueBytes(matrix.Width());
    // Going from 100 to 150 events copies 100 values per row; going to 60 copies 60.
    const std::size_t bytes = std::size_t(std::min(events, matrix.Events())) * size;
    // Rows {2, -1, 2} give old row 2, zeros, then old row 2 again.
    for (std::size_t r = 0; r < rows.size() && bytes > 0; ++r)
        if (rows[r] >= 0 && rows[r] < matrix.Params())
            std::memcpy(Row(rebuilt, qint32(r)), Row(matrix, rows[r]), bytes);
    matrix = std::move(rebuilt);
}

void RebuildRows(TFcsByteMatrix &matrix, qint32 events, const std::vector<qint32> &rows)
{
    TFcsByteMatrix rebuilt;
    rebuilt.Allocate(events, qint32(rows.size()));
    // One byte per value, so the event count is already the size.
    const std::size_t bytes = std::size_t(std::min(events, matrix.Events()));
    for (std::size_t r = 0; r < rows.size() && bytes > 0; ++r)
        if (rows[r] >= 0 && rows[r] < matrix.Params())
            std::memcpy(rebuilt.Column(qint32(r)), matrix.Column(rows[r]), bytes);
    matrix = std::move(rebuilt);
}
