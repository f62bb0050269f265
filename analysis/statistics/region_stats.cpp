/*
 * Turns a membership and two event columns into counts, channel sums and finally means and
 * percentages. SumRegion settles the x column's element type, SumWithX the y column's, and
 * SumTyped runs the loop for that pair. SumQuarters instead makes a single pass that distributes
 * the events by a table from BuildQuarterTable. FinishRegionResults is the last step for both
 * kinds of sums and writes into the caller's results object. Nothing is kept between calls, and
 * the parallel passes collect into local sums that are merged afterwards.
 */
#include "analysis/statistics/region_stats.h"

#include "analysis/statistics/calibration.h"
#include "analysis/gates/gate.h"
#include "analysis/statistics/stats_2d_results.h"
#include "foundation/value_conversions.h"
#include "platform/parallel/parallel.h"

#include <algorithm>
#include <bit>

namespace {

// Up to 2^22 values (32 MB) are tabled; a 32-bit column of a wider range converts per event.
constexpr int64_t kMaxTable = int64_t(1) << 22;

// Calls f(i) for every set bit i of the words first / 64 .. last / 64 - 1.
template <class F>
void ForEachSetBit(const TEventBitSet &events, int64_t first, int64_t last, F &&f)
{
    // Clearing the lowest set bit with w &= w - 1 makes the inner loop run once per event in the
    // word: 0b10100 visits bits 2 and 4. Both limits must be multiples of 64, because the division
    // drops any remainder; a range 0 to 100 would visit only the first word.
    const uint64_t *words = events.Words();
    for (size_t k = size_t(first / 64); k < size_t(last / 64); ++k)
        for (uint64_t w = words[k]; w; w &= w - 1)
            f((k << 6) + size_t(std::countr_zero(w)));
}

// Counts whole words, not events, so that a partly filled last word is visited too: two words
// holding 70 events give 128. Bits past the last event must therefore be clear, since any set bit
// becomes an index into the columns.
int64_t BitSpan(const TEventBitSet &events) { return int64_t(events.WordCount()) * 64; }

template <class TX, class TY>
TRegionSums SumTyped(const TEventBitSet &events, const TX *xs, const TY *ys, const TChannelValueTable *fx,
                     const TChannelValueTable *fy)
{
    // Integer channel sums stay exact; 2^31 events of 2^31 channels fit 62 bits.
    struct TSums
    {
        int64_t n = 0, sx = 0, sy = 0;
    };
    TSums total;
    if (fx || fy) {
        // The converted values are summed in event order on one thread: a sum of doubles split
        // into parts would round differently from the one the statistics have always given.
        double fsx = 0, fsy = 0;
        ForEachSetBit(events, 0, BitSpan(events), [&](size_t i) {
            const int64_t x = xs[i], y = ys[i];
            ++total.n;
            total.sx += x;
            total.sy += y;
            // The lookup takes the raw channel. A negative value turns into a huge unsigned index
            // there, misses the table and is converted singly.
            if (fx)
                fsx += (*fx)(x);
            if (fy)
                fsy += (*fy)(y);
        });
        return {total.n, double(total.sx), double(total.sy), fsx, fsy};
    }
    // Without conversion only integers are added, so the result does not depend on how the events
    // are split. The borders between ranges must fall on multiples of 64 for ForEachSetBit;
    // otherwise events at a border would be counted twice or lost.
    parallel::ForEachRangeWithLocal(
        BitSpan(events), parallel::kEventBlock, [] { return TSums(); },
        [&](TSums &s, int64_t first, int64_t last) {
            ForEachSetBit(events, first, last, [&](size_t i) {
                ++s.n;
                s.sx += xs[i];
                s.sy += ys[i];
            });
        },
        [&](const TSums &s) {
            total.n += s.n;
            total.sx += s.sx;
            total.sy += s.sy;
        });
    return {total.n, double(total.sx), double(total.sy), 0, 0};
}

template <class TX>
TRegionSums SumWithX(const TEventBitSet &events, const TX *xs, const TGateEventColumns::TParam &y,
                     const TChannelValueTable *fx, const TChannelValueTable *fy)
{
    // Together with the switch in SumRegion this gives nine typed loops, so the width is decided
    // once and not per event. A width other than 0 or 1 is read as int32_t.
    switch (y.width) {
    case 0: return SumTyped(events, xs, static_cast<const uint8_t *>(y.values), fx, fy);
    case 1: return SumTyped(events, xs, static_cast<const uint16_t *>(y.values), fx, fy);
    default: return SumTyped(events, xs, static_cast<const int32_t *>(y.values), fx, fy);
    }
}

int64_t ValueAt(const TGateEventColumns::TParam &p, size_t i)
{
    switch (p.width) {
    case 0: return static_cast<const uint8_t *>(p.values)[i];
    case 1: return static_cast<const uint16_t *>(p.values)[i];
    default: return static_cast<const int32_t *>(p.values)[i];
    }
}

void FinishAxis(double sum, double fSum, int64_t n, const TAxisFinish &axis, bool withArith, double &geo,
                double &arith)
{
    // The mean is taken on channels first and f is applied to it afterwards. As f is exponential,
    // that is the geometric mean of the converted values: with 1024 channels over 4 decades,
    // channels 256 and 768 are 10 and 1000; their mean channel 512 gives 100, while the arithmetic
    // mean is 505.
    geo = n > 0 ? sum / double(n) : 0.0;
    arith = withArith && n > 0 ? fSum / double(n) : 0.0;
    if (axis.Convert && axis.f)
        geo = axis.f->At(geo);
    else if (withArith)
        arith = geo;
    // Calibration has to come last: it replaces the finished means, and f expects a channel, not a
    // calibrated value.
    if (axis.Calibration) {
        geo = axis.Calibration->Convert(geo);
        if (withArith)
            arith = axis.Calibration->Convert(arith);
    }
}

} // namespace

// Tables f for channels 0 to the smaller of topValue and channels - 1: a 16-bit column of a
// 1024-channel parameter gets 1024 entries, not 65536. When the table would be too large, or there
// are no channels, it stays empty and lookups fall back to At.
TChannelValueTable::TChannelValueTable(Tscale scale, int32_t channels, int64_t topValue)
    : m_scale(scale), m_channels(channels)
{
    // Values above the parameter's last channel only come from damaged data: they convert
    // one by one.
    const int64_t top = std::min<int64_t>(topValue, int64_t(channels) - 1);
    if (top >= 0 && top < kMaxTable) {
        m_table.resize(size_t(top + 1));
        for (size_t v = 0; v < m_table.size(); ++v)
            m_table[v] = At(double(v));
    }
}

double TChannelValueTable::At(double channel) const { return decadeChannelToValue(m_scale, channel, m_channels); }

void TRegionSums::Add(const TRegionSums &o)
{
    Count += o.Count;
    SumX += o.SumX;
    SumY += o.SumY;
    SumFX += o.SumFX;
    SumFY += o.SumFY;
}

TRegionSums SumRegion(const TEventBitSet &events, const TGateEventColumns::TParam &x,
                      const TGateEventColumns::TParam &y, const TChannelValueTable *fx, const TChannelValueTable *fy)
{
    if (!x.values || !y.values)
        return {};
    switch (x.width) {
    case 0: return SumWithX(events, static_cast<const uint8_t *>(x.values), y, fx, fy);
    case 1: return SumWithX(events, static_cast<const uint16_t *>(x.values), y, fx, fy);
    default: return SumWithX(events, static_cast<const int32_t *>(x.values), y, fx, fy);
    }
}

TQuarterTable BuildQuarterTable(const TBaseGate *const (&quarters)[4])
{
    TQuarterTable table;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // The value 4 means both "no quarter" and "keep looking", so the search stops at the
            // first gate that contains the cell. Null gates are skipped. Testing the 65536 cells
            // once spares the gate tests per event.
            uint8_t q = 4;
            for (uint8_t i = 0; i < 4 && q == 4; ++i)
                if (quarters[i] && quarters[i]->PointInGate(x, y))
                    q = i;
            table[size_t(x + 256 * y)] = q;
        }
    return table;
}

TQuarterSums SumQuarters(const TEventBitSet &events, const TGateEventColumns::TParam &x,
                         const TGateEventColumns::TParam &y, const TQuarterTable &table)
{
    TQuarterSums out;
    if (!x.values || !y.values || !x.gateValues || !y.gateValues)
        return out;
    struct TSums
    {
        // Slot 4 collects the events outside the four quarters, so the inner loop needs no branch.
        // Only its count is used later.
        int64_t n[5] = {}, sx[5] = {}, sy[5] = {};
    };
    TSums total;
    parallel::ForEachRangeWithLocal(
        BitSpan(events), parallel::kEventBlock, [] { return TSums(); },
        [&](TSums &s, int64_t first, int64_t last) {
            ForEachSetBit(events, first, last, [&](size_t i) {
                // Must match the index used in BuildQuarterTable: for byte values x | (y << 8)
                // equals x + 256 * y, so x = 3, y = 2 gives 515 in both.
                const uint8_t q = table[size_t(x.gateValues[i]) | (size_t(y.gateValues[i]) << 8)];
                ++s.n[q];
                s.sx[q] += ValueAt(x, i);
                s.sy[q] += ValueAt(y, i);
            });
        },
        [&](const TSums &s) {
            for (int q = 0; q < 5; ++q) {
                total.n[q] += s.n[q];
                total.sx[q] += s.sx[q];
                total.sy[q] += s.sy[q];
            }
        });
    for (int q = 0; q < 4; ++q)
        out.Quarter[q] = {total.n[q], double(total.sx[q]), double(total.sy[q]), 0, 0};
    out.Outside = total.n[4];
    return out;
}

void FinishRegionResults(const TRegionSums &sums, int64_t gatedTotal, int64_t fileTotal, const TAxisFinish &x,
                         const TAxisFinish &y, bool withArithMeans, tStats2DResults &r)
{
    const int64_t n = sums.Count;
    // Only the stored count is capped at the int32_t maximum; means and percentages use the full
    // n.
    r.NumEvents = int32_t(std::min<int64_t>(n, INT32_MAX));
    FinishAxis(sums.SumX, sums.SumFX, n, x, withArithMeans, r.XGeoMean, r.XArithMean);
    FinishAxis(sums.SumY, sums.SumFY, n, y, withArithMeans, r.YGeoMean, r.YArithMean);
    r.PercentGated = gatedTotal != 0 ? double(n) / double(gatedTotal) * 100.0 : 0.0;
    r.PercentAll = fileTotal != 0 ? double(n) / double(fileTotal) * 100.0 : 0.0;
}
