#pragma once

#include "foundation/shared_types.h"

#include <cstdint>
#include <vector>

// Channel <-> linear value conversions of one kind of parameter (scale and range bits) as
// compensation uses them: a channel's linear value is scaleChannelToValue(scale, 2^bits,
// 2^bits, channel); a corrected linear value goes back to the channel
// trunc(scaleValueToBin(scale, 2^bits, 2^bits, value)), clamped to 0 .. 2^bits - 1 (NaN gives 0).
//
// Both directions are tabulated for ranges up to 2^16, which turns the power and the
// logarithm per value into a table lookup: the forward table holds every channel's value,
// and the way back keeps the exact thresholds at which the channel changes (found by
// evaluating the formula itself, so a table answer equals the formula's), found through a
// bucket index on the bit pattern of the double and at most a step or two of probing.
// The per-event and the bulk compensation both convert through this one class, which is what
// makes their results identical.
class TCompChannelConverter
{
public:
    TCompChannelConverter(Tscale scale, int32_t bits);

    // The shared converter of a kind; built on first use and kept for the process.
    static const TCompChannelConverter &For(Tscale scale, int32_t bits);

    // False for range bits the linear conversion refuses (below 0 or above 62).
    bool Valid() const { return m_valid; }
    bool IsLog() const { return m_decades != 0; }
    int32_t Bits() const { return m_bits; }

    double ToLinear(int64_t channel) const
    {
        if (m_decades == 0)
            return m_valid ? double(channel) : 0;
        if (uint64_t(channel) < m_linear.size())
            return m_linear[size_t(channel)];
        return LinearByFormula(channel);
    }
    int32_t ToChannel(double value) const
    {
        if (m_decades == 0)
            return LinearChannel(value);
        return m_thresholds.empty() ? ChannelByFormula(value) : ChannelByTable(value);
    }
    // The 0..255 value of a channel for the gate rasters.
    uint8_t ToByte(int64_t channel) const
    {
        if (m_bits > 8)
            return uint8_t(channel >> (m_bits - 8));
        return uint8_t(channel << (8 - m_bits));
    }

    // The formula itself, for building the tables and for tests.
    double LinearByFormula(int64_t channel) const;
    int32_t ChannelByFormula(double value) const;

private:
    int32_t LinearChannel(double value) const
    {
        if (!(value > 0))
            return 0;
        if (value >= m_maxChannel)
            return int32_t(m_maxChannel);
        return int32_t(value);
    }
    int32_t ChannelByTable(double value) const;
    void BuildForwardTable();
    void BuildThresholds();
    void BuildBuckets();

    Tscale m_scale;
    int32_t m_bits;
    bool m_valid;
    int m_decades;
    double m_range;      // 2^bits
    double m_maxChannel; // the highest channel a value may take (also the storage's Int32 limit)
    std::vector<double> m_linear;
    // m_thresholds[c] is the smallest value that gives channel c or more (c = 1 .. range-1);
    // [0] is -inf and one +inf closes the array.
    std::vector<double> m_thresholds;
    std::vector<int32_t> m_bucketStart; // channel of the lowest value of each bucket
    uint64_t m_bucketBase = 0;          // bit pattern of m_thresholds[1]
    int m_bucketShift = 0;
};
