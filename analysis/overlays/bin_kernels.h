#pragma once

// The binning kernels of the overlays: tight loops over one parameter's contiguous values and a
// membership bit set, with no allocation or virtual call per event. Every event is reduced to its
// display bin through a table built once per pass (one entry per possible channel), so the loops
// give exactly what mapping each event on its own would give.

#include <QString>
#include <cstdint>
#include <vector>

// How the channels 0..range-1 of one parameter map onto `bins` display bins: shifted by the
// difference of the two bit counts, or re-binned onto a logarithmic axis of `decades` decades
// (linear data on a log axis). Values below 0 count as 0 and values at or above the range as
// range - 1; bins outside 0..bins-1 are clamped to it (ranges that are not powers of two).
struct TChannelScaling
{
    int32_t range = 1;
    int32_t bins = 1;
    int32_t shift = 0; // > 0: right by shift bits, < 0: left by -shift bits
    bool logRebin = false;
    double minimum = 1;       // (range - 1) / 10^decades
    double binsPerDecade = 0; // (bins - 1) / decades

    int32_t Bin(int64_t value) const;
    bool operator==(const TChannelScaling &) const = default;
};

// trunc(log2 n) for n >= 1; 0 for anything smaller.
int32_t BitCount(int64_t n);

// decades is 4 or 3 for a re-binning, 0 for shifting; displayBits is the display's own bit count.
TChannelScaling MakeChannelScaling(int32_t range, int32_t bins, int32_t displayBits, int32_t decades);

// One parameter's values: `count` values of width 0 (uint8_t), 1 (uint16_t) or 2 (int32_t).
struct TValueColumn
{
    const void *values = nullptr;
    uint8_t width = 0;
};

// The events a pass reads: the indexes first..last-1 whose bit is set (every one without bits).
struct TEventSelection
{
    const uint64_t *bits = nullptr;
    int64_t first = 0;
    int64_t last = 0;
};

// Adds 1 to counts[bin] for every selected event; counts has scaling.bins entries.
void CountEvents1D(const TValueColumn &column, const TEventSelection &events, const TChannelScaling &scaling,
                   int64_t *counts);

// Adds 1 to matrix[x * n + y] for every selected event, x and y the events' bins of the two
// columns; matrix has n * n entries with n = x.bins = y.bins.
void CountEvents2D(const TValueColumn &xColumn, const TValueColumn &yColumn, const TEventSelection &events,
                   const TChannelScaling &x, const TChannelScaling &y, int64_t *matrix);

// The number of selected events.
int64_t CountSelected(const TEventSelection &events);

// The 0-based indexes of the selected events, plus `offset` (1 gives event numbers).
std::vector<int32_t> SelectedIndexes(const TEventSelection &events, int32_t offset);

// One pass of the centred moving average of half-width s (windows cut at the edges); the sums
// are single precision, each bin becomes its average rounded half to even.
void SmoothBins(std::vector<int64_t> &bins, int32_t s);

// One pass over an n x n matrix: every cell becomes round((cell + mean of its existing
// neighbours) / 2), all from the previous matrix.
void SmoothMatrix(std::vector<int64_t> &matrix, int32_t n);

// The display values of a 1D overlay from its bins. cumulative: the running sum divided by
// the sum of all bins, so that the last value is 1 (all 0 when the bins are empty).
// normalizeTo -1: none; otherwise every value is multiplied by normalizeTo / total (0 for an
// empty total) unless that factor is 1.
std::vector<float> DisplayValues1D(const std::vector<int64_t> &bins, bool cumulative, int32_t normalizeTo);

// The clipboard texts: "channel<TAB>count<CR>" per channel; a matrix line per x of "count<TAB>"
// per y ending in CR. The line end is a carriage return alone.
QString HistogramText(const std::vector<int64_t> &counts);
QString MatrixText(const std::vector<int64_t> &matrix, int32_t n);

// Half to even, saturated to the int64 range (NaN gives 0). Round of platform/format raises
// for such values instead; the per-bin loops want a value, not an exception.
int64_t RoundHalfEven(double value);
