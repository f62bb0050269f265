#pragma once

// The run loops of the compensation's channel conversions in vector form: table lookups of
// many values at once through the gathers of AVX-512 or AVX2, as the processor level allows
// (platform/parallel/processor_level.h), else one value at a time. Every form computes what the one-value form of
// TCompChannelConverter computes, operation for operation, so the results are the same.

#include <cstdint>

namespace channel_runs
{

// The way back from linear values to channels (see TCompChannelConverter). Of a value v,
// clamped to low .. high, let r = bits(v) - base: r >> shift is its bucket, whose entry holds
// the channel of the bucket's lowest value (top 16 bits) and, in the low 48, how far above the
// bucket's start the next channel begins (kNoChange where it begins in a later bucket). v is
// in that channel, or in the next where r's offset in the bucket reaches that distance. One
// 64-bit read per value, whose address depends on nothing but the value. entries has one
// entry past the last bucket.
struct TTable
{
    const uint64_t *entries;
    uint64_t base;
    double low;
    double high;
    int shift; // at most kMaxShift, so that an offset in a bucket fits the low 48 bits
};
inline constexpr int kMaxShift = 47;
inline constexpr uint64_t kOffsetBits = (uint64_t(1) << 48) - 1;
inline constexpr uint64_t kNoChange = kOffsetBits;

// channels[i] for values[i], i < n.
void TableChannels(const TTable &table, const double *values, int32_t *channels, int32_t n);

// values[i] = table[channels[i]] from i = 0 on, as long as the channels lie below size; gives
// the number done (n, or the first one not done is at or after a channel outside the table).
int32_t TableLinear(const double *table, uint64_t size, const uint8_t *channels, double *values, int32_t n);
int32_t TableLinear(const double *table, uint64_t size, const uint16_t *channels, double *values, int32_t n);
int32_t TableLinear(const double *table, uint64_t size, const int32_t *channels, double *values, int32_t n);

} // namespace channel_runs
