#pragma once

#include "analysis/compensation/channel_runs.h"
#include "foundation/shared_types.h"

#include <algorithm>
#include <bit>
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
// bucket index on the bit pattern of the double and one comparison with a threshold.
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

    // The same for a run of values: the loops of the bulk pass, with the choice of kind
    // made once per run instead of once per value.
    template <class T>
    void ToLinear(const T *channels, double *values, int32_t n) const;
    // Dither for a run: value i gets u[i * stride] * width added before its conversion.
    struct TNoise
    {
        const double *u = nullptr; // none
        size_t stride = 0;
        double width = 0;
    };
    // Channels clamped to storageMax go to out, their byte values to bytes.
    template <class T>
    void ToChannels(const double *values, const TNoise &noise, T *out, uint8_t *bytes, int32_t n,
                    int32_t storageMax) const;

    // The formula itself, for building the tables and for tests.
    double LinearByFormula(int64_t channel) const;
    int32_t ChannelByFormula(double value) const;

private:
    // Selects rather than branches: corrected values fall on either side of 0 at random, and
    // a mispredicted branch per value costs more than the whole conversion. NaN gives 0.
    int32_t LinearChannel(double value) const
    {
        const double positive = value > 0 ? value : 0.0;
        return int32_t(positive < m_maxChannel ? positive : m_maxChannel);
    }
    // The table's channel: the bucket entries and the bucket index of a value (low: the
    // largest double below the first threshold, high: the last threshold). Without a branch on the value: clamping to low .. high sends NaN,
    // negative values and everything below the first threshold to channel 0 and +inf to the
    // top, and leaves positive doubles, whose bit patterns order like their values. No bucket
    // holds two channel changes: one comparison finishes the lookup.
    channel_runs::TTable Table() const
    {
        return {m_bucketEntries.data(), m_bucketBase, m_bucketLow, m_bucketHigh, m_bucketShift};
    }
    int32_t ChannelByTable(double value) const
    {
        const channel_runs::TTable t = Table();
        const double above = value > t.low ? value : t.low;
        const double v = above < t.high ? above : t.high;
        const uint64_t r = std::bit_cast<uint64_t>(v) - t.base;
        const uint64_t e = t.entries[size_t(r >> t.shift)];
        const uint64_t offset = r & ((uint64_t(1) << t.shift) - 1);
        return int32_t(e >> 48) + (offset >= (e & channel_runs::kOffsetBits) ? 1 : 0);
    }
    // The channels of a run of values, the choice of kind made once.
    void Channels(const double *values, int32_t *channels, int32_t n) const;
    void BuildForwardTable();
    void BuildThresholds();
    void BuildBuckets();
    bool FillBuckets(int shift);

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
    // Per bucket the channel of its lowest value and the offset of the next channel's start
    // (channel_runs::TTable), and one more entry.
    std::vector<uint64_t> m_bucketEntries;
    uint64_t m_bucketBase = 0;
    double m_bucketLow = 0, m_bucketHigh = 0;
    int m_bucketShift = 0;
};

template <class T>
void TCompChannelConverter::ToLinear(const T *channels, double *values, int32_t n) const
{
    if (m_decades == 0 && m_valid) {
        for (int32_t i = 0; i < n; ++i)
            values[i] = double(channels[i]);
        return;
    }
    // The table for as long as the channels lie in it, the formula for one that does not.
    for (int32_t i = 0; i < n; ++i) {
        i += channel_runs::TableLinear(m_linear.data(), m_linear.size(), channels + i, values + i, n - i);
        if (i < n)
            values[i] = LinearByFormula(int64_t(channels[i]));
    }
}

template <class T>
void TCompChannelConverter::ToChannels(const double *values, const TNoise &noise, T *out, uint8_t *bytes, int32_t n,
                                       int32_t storageMax) const
{
    // Channels are 0 .. 2^31 - 1, so 32-bit shifts do (a shift of 31 leaves 0, as any larger would).
    const int down = std::clamp(m_bits - 8, 0, 31), up = m_bits < 8 ? 8 - m_bits : 0;
    // Runs of a few hundred values: the dithered values, then the channels, then the stores,
    // each a loop of its own that the compiler (or channel_runs) keeps in vector registers.
    constexpr int32_t kRun = 256;
    double noisy[kRun];
    int32_t channels[kRun];
    for (int32_t from = 0; from < n; from += kRun) {
        const int32_t k = std::min(kRun, n - from);
        const double *v = values + from;
        if (noise.u) {
            // The dither is added here rather than in a pass of its own over the values: its
            // numbers lie a whole event apart.
            const double *u = noise.u + size_t(from) * noise.stride;
            for (int32_t i = 0; i < k; ++i)
                noisy[i] = v[i] + u[size_t(i) * noise.stride] * noise.width;
            v = noisy;
        }
        Channels(v, channels, k);
        for (int32_t i = 0; i < k; ++i) {
            out[from + i] = T(std::min(channels[i], storageMax));
            bytes[from + i] = uint8_t((uint32_t(channels[i]) >> down) << up);
        }
    }
}
