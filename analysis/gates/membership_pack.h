#pragma once

// The inner loop of the bulk gate test: event e's bit is the bit of a gate's raster at the
// event's cell, packed 64 events to a word (event e in bit e mod 64 of word e div 64); bits from
// n to the end of the last word are 0.
//
// Most gate shapes hold, in each column x of the raster, one run of cells y (a few for concave
// ones). Such a raster (at most kMaxRuns runs in any column) is tested as runs: the bounds of
// column x are looked up for 64 events at once by byte permutation (AVX-512 VBMI) and compared
// with y, with no memory access per event.
// Any other raster, or a processor without those instructions, reads the event's bit from the
// raster through the vector gathers of AVX-512 or AVX2, else one event at a time. The processor
// level comes from platform/parallel/processor_level.h; all forms give the same bits.

#include <array>
#include <cstdint>
#include <vector>

class TRasterTest
{
public:
    // Columns of more runs are tested through the raster itself.
    static constexpr int kMaxRuns = 8;

    // A 256 × 256 raster, cell (x, y) at bit x * 256 + y (1024 words).
    static TRasterTest Cells(const uint64_t *raster);
    // A 256-bit range of x values (4 words).
    static TRasterTest Range(const uint64_t *range);

    // Bits of events 0 .. n-1; ys is not read for a range.
    void Pack(const uint8_t *xs, const uint8_t *ys, int64_t n, uint64_t *out) const;

    // The most runs of set cells in one column (a range: the runs of x), or kMaxRuns + 1 when
    // there are more.
    int Runs() const { return m_runs; }

private:
    bool m_range = false;
    std::vector<uint64_t> m_bits;
    int m_runs = 0;
    // Run k of column x covers y = low[k][x] .. high[k][x]; a column with fewer runs has empty
    // ones (low 255, high 0). For a range, entry 0 of each holds run k's bounds of x.
    std::array<std::array<uint8_t, 256>, kMaxRuns> m_low{}, m_high{};
};
