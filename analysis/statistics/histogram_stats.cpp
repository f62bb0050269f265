#include "analysis/statistics/histogram_stats.h"

#include "analysis/statistics/calibration.h"
#include "analysis/statistics/stats_1d_results.h"
#include "foundation/value_conversions.h"
#include "platform/parallel/parallel.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

namespace {

int32_t WholeBits(int64_t n) { return n < 1 ? 0 : 63 - std::countl_zero(uint64_t(n)); }

int64_t TruncChannel(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (v <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int64_t(std::trunc(v));
}

int32_t ClampToInt32(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Events are spread over threads, each with bins of its own, when there are many more events
// than bins; the counts are integers, so the split changes nothing.
template <class T>
void BinColumn(const TEventBitSet &gated, const T *values, int32_t low, std::span<int64_t> bins)
{
    const uint64_t span = bins.size();
    const uint64_t *words = gated.Words();
    const int64_t events = int64_t(gated.WordCount()) * 64;
    const int maxThreads = int(std::clamp<int64_t>(events / int64_t(2 * span), 1, 1 << 20));
    parallel::ForEachRangeWithLocal(
        events, parallel::kEventBlock, [&] { return std::vector<int64_t>(span, 0); },
        [&](std::vector<int64_t> &local, int64_t first, int64_t last) {
            int64_t *out = local.data();
            for (size_t k = size_t(first / 64); k < size_t(last / 64); ++k) {
                uint64_t w = words[k];
                const T *base = values + (k << 6);
                while (w) {
                    const int bit = std::countr_zero(w);
                    w &= w - 1;
                    const uint64_t offset = uint64_t(int64_t(base[bit]) - low);
                    if (offset < span)
                        ++out[offset];
                }
            }
        },
        [&](const std::vector<int64_t> &local) {
            for (size_t i = 0; i < span; ++i)
                bins[i] += local[i];
        },
        maxThreads);
}

// Walks the bins once; each percentile is the first channel at which the running sum reaches
// ceil(N * p). With N = 0 every threshold is 0 and so every percentile is the first channel.
void Percentiles(std::span<const int64_t> bins, int32_t lowBound, int64_t n, TStats1DResults &r)
{
    static constexpr double kP[5] = {0.05, 0.25, 0.5, 0.75, 0.95};
    double *const out[5] = {&r.Pct5, &r.Pct25, &r.Median, &r.Pct75, &r.Pct95};
    double threshold[5];
    for (int i = 0; i < 5; ++i) {
        threshold[i] = std::ceil(double(n) * kP[i]);
        *out[i] = lowBound;
    }
    int next = 0;
    int64_t running = 0;
    for (size_t i = 0; i < bins.size() && next < 5; ++i) {
        running += bins[i];
        while (next < 5 && double(running) >= threshold[next])
            *out[next++] = double(lowBound) + double(i);
    }
}

} // namespace

TChannelBounds ScaleMarkerBounds(double low, double high, int32_t markerResolution, int32_t channels)
{
    int64_t lo = TruncChannel(low);
    int64_t hi = TruncChannel(high);
    const int32_t d = markerResolution < 1 ? 0 : WholeBits(channels) - WholeBits(markerResolution);
    if (d > 0) {
        lo = lo * (int64_t(1) << d);
        hi = (hi + 1) * (int64_t(1) << d) - 1;
    } else if (d < 0) {
        // Bounds are never negative on a real marker; a damaged one is moved as the bits say.
        lo = int64_t(uint32_t(lo) >> -d);
        hi = int64_t(uint32_t(hi) >> -d);
    }
    // A marker lies inside its histogram; a damaged one must not reach below channel 0.
    lo = std::max<int64_t>(lo, 0);
    hi = std::max<int64_t>(hi, lo - 1);
    return {ClampToInt32(lo), ClampToInt32(hi)};
}

void BinGatedEvents(const TEventBitSet &gated, const void *values, uint8_t width, int32_t low,
                    std::span<int64_t> bins)
{
    if (!values || bins.empty())
        return;
    switch (width) {
    case 0: BinColumn(gated, static_cast<const uint8_t *>(values), low, bins); break;
    case 1: BinColumn(gated, static_cast<const uint16_t *>(values), low, bins); break;
    default: BinColumn(gated, static_cast<const int32_t *>(values), low, bins); break;
    }
}

void ComputeHistogramStats(std::span<const int64_t> bins, int32_t lowBound, const THistogramConversion &conversion,
                           int64_t gatedTotal, int64_t fileTotal, TStats1DResults &r)
{
    const auto f = [&](double channel) {
        return decadeChannelToValue(conversion.Scale, channel, conversion.Channels);
    };

    // Sums in one pass; counts and channel sums in 64-bit integers cannot overflow for
    // event counts of 32 bits and channels of 32 bits.
    int64_t n = 0;
    double s1 = 0, s2 = 0;
    r.PeakValue = 0;
    for (size_t i = 0; i < bins.size(); ++i) {
        const int64_t count = bins[i];
        if (count == 0)
            continue;
        const double x = double(lowBound) + double(i);
        n += count;
        s1 += x * double(count);
        if (conversion.ConvertMeans)
            s2 += f(x) * double(count);
        if (count > r.PeakValue) {
            r.PeakValue = ClampToInt32(count);
            r.PeakChannel = x;
        }
    }

    r.NumEvents = ClampToInt32(n);
    const double meanChannel = n > 0 ? s1 / double(n) : 0.0;
    r.GeoMean = meanChannel;
    r.ArithMean = n > 0 ? s2 / double(n) : 0.0;
    r.PercentGated = gatedTotal != 0 ? double(n) / double(gatedTotal) * 100.0 : 0.0;
    r.PercentTotal = fileTotal != 0 ? double(n) / double(fileTotal) * 100.0 : 0.0;

    Percentiles(bins, lowBound, n, r);

    double v = 0;
    for (size_t i = 0; i < bins.size(); ++i)
        if (bins[i]) {
            const double dx = double(lowBound) + double(i) - meanChannel;
            v += dx * dx * double(bins[i]);
        }
    // All events in channel 0 leave the mean 0: their spread is 0 too, so CV 0.
    r.CV = n != 0 && meanChannel != 0 ? std::sqrt(v / double(n)) / meanChannel * 100.0 : 0.0;
    r.RCV = r.Median != 0 ? (r.Pct75 - r.Pct25) / r.Median * 75.0 : 0.0;

    if (!conversion.ConvertMeans) {
        r.ArithMean = r.GeoMean;
        return;
    }
    if (conversion.ConvertChannels)
        for (double *field : {&r.GeoMean, &r.PeakChannel, &r.Pct5, &r.Pct25, &r.Median, &r.Pct75, &r.Pct95})
            *field = f(*field);
}

void CalibrateHistogramStats(const TChannelCalibrationItem &calibration, TStats1DResults &r)
{
    for (double *field : {&r.GeoMean, &r.ArithMean, &r.PeakChannel, &r.Pct5, &r.Pct25, &r.Median, &r.Pct75, &r.Pct95})
        *field = calibration.Convert(*field);
}
