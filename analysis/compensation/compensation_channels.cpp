#include "analysis/compensation/compensation_channels.h"

#include "foundation/value_conversions.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <mutex>

namespace
{

// Largest range whose conversions are tabulated (65536 channels: 512 KiB forward, about
// 1.5 MiB back).
constexpr int32_t kMaxTableBits = 16;

uint64_t Pattern(double v) { return std::bit_cast<uint64_t>(v); }
double FromPattern(uint64_t p) { return std::bit_cast<double>(p); }

} // namespace

TCompChannelConverter::TCompChannelConverter(Tscale scale, int32_t bits)
    : m_scale(scale), m_bits(bits), m_valid(bits >= 0 && bits <= 62), m_decades(DecadesOf(scale))
{
    m_range = m_valid ? std::ldexp(1.0, bits) : 1.0;
    m_maxChannel = std::min(m_range - 1, double(std::numeric_limits<int32_t>::max()));
    if (!m_valid || bits > kMaxTableBits)
        return;
    if (m_decades != 0)
        BuildForwardTable();
    if (m_decades != 0 && bits >= 1) {
        BuildThresholds();
        BuildBuckets();
    }
}

const TCompChannelConverter &TCompChannelConverter::For(Tscale scale, int32_t bits)
{
    static std::mutex mutex;
    static std::map<std::pair<int, int32_t>, std::unique_ptr<TCompChannelConverter>> cache;
    // The linear kinds convert alike; one entry serves both.
    const int kind = DecadesOf(scale) == 0 ? int(scl_lin) : int(scale);
    std::lock_guard lock(mutex);
    auto &slot = cache[{kind, bits}];
    if (!slot)
        slot = std::make_unique<TCompChannelConverter>(Tscale(kind), bits);
    return *slot;
}

void TCompChannelConverter::Channels(const double *values, int32_t *channels, int32_t n) const
{
    if (m_decades == 0) {
        for (int32_t i = 0; i < n; ++i)
            channels[i] = LinearChannel(values[i]);
    } else if (!m_thresholds.empty()) {
        channel_runs::TableChannels(Table(), values, channels, n);
    } else {
        for (int32_t i = 0; i < n; ++i)
            channels[i] = ChannelByFormula(values[i]);
    }
}

double TCompChannelConverter::LinearByFormula(int64_t channel) const
{
    if (!m_valid)
        return 0;
    const double v = scaleChannelToValue(m_scale, m_range, m_range, double(channel));
    return std::isfinite(v) ? v : 0;
}

int32_t TCompChannelConverter::ChannelByFormula(double value) const
{
    if (m_decades == 0)
        return LinearChannel(value);
    const double bin = scaleValueToBin(m_scale, m_range, m_range, value);
    return LinearChannel(bin);
}

void TCompChannelConverter::BuildForwardTable()
{
    m_linear.resize(size_t(m_range));
    for (size_t c = 0; c < m_linear.size(); ++c)
        m_linear[c] = LinearByFormula(int64_t(c));
}

// For each channel c the smallest double that the formula sends to c or above: bracket the
// analytic inverse closely, then bisect on the bit patterns (which order positive doubles).
void TCompChannelConverter::BuildThresholds()
{
    const size_t channels = size_t(m_range);
    m_thresholds.assign(channels + 1, std::numeric_limits<double>::infinity());
    m_thresholds[0] = -std::numeric_limits<double>::infinity();
    const double low = (m_range - 1) / std::pow(10.0, m_decades);
    const double perChannel = double(m_decades) / (m_range - 1);
    for (size_t c = 1; c < channels; ++c) {
        const double guess = low * std::pow(10.0, double(c) * perChannel);
        double lo = guess * (1 - 1e-12), hi = guess * (1 + 1e-12);
        while (ChannelByFormula(lo) >= int32_t(c))
            lo *= 1 - 1e-9;
        while (ChannelByFormula(hi) < int32_t(c))
            hi *= 1 + 1e-9;
        uint64_t a = Pattern(lo), b = Pattern(hi);
        while (b - a > 1) {
            const uint64_t mid = a + (b - a) / 2;
            if (ChannelByFormula(FromPattern(mid)) >= int32_t(c))
                b = mid;
            else
                a = mid;
        }
        m_thresholds[c] = FromPattern(b);
    }
}

// Buckets of equal width in the bit pattern between low and the last threshold, at least
// four per channel, narrowed until no bucket holds two channel changes (which a lookup with
// one comparison needs); tables where that cannot be had fall back on the formula.
void TCompChannelConverter::BuildBuckets()
{
    const size_t top = m_thresholds.size() - 2;
    m_bucketLow = std::nextafter(m_thresholds[1], 0.0);
    m_bucketHigh = m_thresholds[top];
    m_bucketBase = Pattern(m_bucketLow);
    const uint64_t span = Pattern(m_bucketHigh) - m_bucketBase;
    // From two buckets per channel on average, which keeps the entries of a 10-bit scale in
    // the first-level cache, to 64, far more than the log scales need.
    int shift = 0;
    while ((span >> shift) + 1 > 2 * uint64_t(top + 1))
        ++shift;
    shift = std::min(shift, channel_runs::kMaxShift);
    const int lowest = std::max(0, shift - 5);
    while (m_bucketLow > 0 && shift >= lowest) {
        if (FillBuckets(shift))
            return;
        --shift;
    }
    m_thresholds.clear();
    m_bucketEntries.clear();
}

bool TCompChannelConverter::FillBuckets(int shift)
{
    const size_t top = m_thresholds.size() - 2;
    const uint64_t span = Pattern(m_bucketHigh) - m_bucketBase;
    const uint64_t width = uint64_t(1) << shift;
    m_bucketShift = shift;
    m_bucketEntries.assign(size_t(span >> shift) + 2, 0);
    size_t c = 0;
    for (size_t b = 0; b < m_bucketEntries.size(); ++b) {
        const uint64_t lowest = m_bucketBase + (uint64_t(b) << shift);
        const uint64_t highest = lowest + (width - 1);
        while (c < top && Pattern(m_thresholds[c + 1]) <= lowest)
            ++c;
        if (c + 1 < top && Pattern(m_thresholds[c + 2]) <= highest && b + 1 < m_bucketEntries.size())
            return false;
        // The next channel starts above lowest (c is the channel there); +inf closes the array.
        const uint64_t next = Pattern(m_thresholds[c + 1]) - lowest;
        m_bucketEntries[b] = (uint64_t(c) << 48) | (next < width ? next : channel_runs::kNoChange);
    }
    return true;
}
