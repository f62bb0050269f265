#pragma once

// The run loops of the compensation's channel conversions in vector form: table lookups of
// many values at once through the gathers of AVX-512 or AVX2, as the processor level allows
// (platform/parallel/processor_level.h), else one value at a time. Every form computes what the one-value form of
// TCompChannelConverter computes, operation for operation, so the results are the same.

#include <cstdint>

namespace channel_runs
{

// The way back from linear values to channels (see TCompChannelConverter): value v goes to
// channel c = start[(bits(clamp(v, low, high)) - base) >> shift], plus 1 where the clamped v
// reaches thr[c + 1]. start has one entry past the last bucket (read by the 32-bit gathers).
struct TTable
{
    const double *thr;
    const uint16_t *start;
    uint64_t base;
    double low;
    double high;
    int shift;
};

// channels[i] for values[i], i < n.
void TableChannels(const TTable &table, const double *values, int32_t *channels, int32_t n);

// values[i] = table[channels[i]] from i = 0 on, as long as the channels lie below size; gives
// the number done (n, or the first one not done is at or after a channel outside the table).
int32_t TableLinear(const double *table, uint64_t size, const uint8_t *channels, double *values, int32_t n);
int32_t TableLinear(const double *table, uint64_t size, const uint16_t *channels, double *values, int32_t n);
int32_t TableLinear(const double *table, uint64_t size, const int32_t *channels, double *values, int32_t n);

} // namespace channel_runs
