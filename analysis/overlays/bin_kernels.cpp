#include "analysis/overlays/bin_kernels.h"

#include "platform/parallel/parallel.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

int64_t RoundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 9.2e18)
        return std::numeric_limits<int64_t>::max();
    if (value <= -9.2e18)
        return std::numeric_limits<int64_t>::min();
    return int64_t(std::nearbyint(value));
}

int32_t BitCount(int64_t n)
{
    return n >= 1 ? int32_t(std::bit_width(uint64_t(n))) - 1 : 0;
}

TChannelScaling MakeChannelScaling(int32_t range, int32_t bins, int32_t displayBits, int32_t decades)
{
    TChannelScaling s;
    s.range = std::max(range, 1);
    s.bins = std::max(bins, 1);
    s.shift = BitCount(s.range) - displayBits;
    s.logRebin = decades > 0;
    if (s.logRebin) {
        s.minimum = (s.range - 1) / std::pow(10.0, decades);
        s.binsPerDecade = double(s.bins - 1) / decades;
    }
    return s;
}

int32_t TChannelScaling::Bin(int64_t value) const
{
    const int64_t channel = std::clamp<int64_t>(value, 0, range - 1);
    int64_t bin;
    if (logRebin) {
        // A range of 1 has a minimum of 0: every value is then channel 0.
        bin = minimum > 0 ? int64_t(std::trunc(std::log10(std::max(double(channel), minimum) / minimum) * binsPerDecade))
                          : 0;
    } else if (shift > 0) {
        bin = channel >> std::min(shift, 62);
    } else {
        bin = -shift >= 31 ? (channel ? int64_t(bins) : 0) : channel << -shift;
    }
    return int32_t(std::clamp<int64_t>(bin, 0, bins - 1));
}

namespace {

// Tables bigger than this (32-bit values of a huge range) are not built; such columns map each
// event on its own, which is slower but gives the same bins.
constexpr int64_t kMaxTableEntries = int64_t(1) << 22;

// The display bin (times `scale`) of every value a column can hold, or of its range for 32-bit
// values. limit: values are clamped to 0..limit-1 before the lookup (0: no clamp needed).
struct TBinTable
{
    std::vector<uint32_t> entries;
    int64_t limit = 0;
    bool direct = false; // no table: map every event
};

TBinTable MakeTable(uint8_t width, const TChannelScaling &s, uint32_t scale)
{
    TBinTable t;
    int64_t size;
    if (width == 0)
        size = 256;
    else if (width == 1)
        size = 65536;
    else if (s.range <= kMaxTableEntries) {
        size = s.range;
        t.limit = s.range;
    } else {
        t.direct = true;
        return t;
    }
    t.entries.resize(size_t(size));
    for (int64_t v = 0; v < size; ++v)
        t.entries[size_t(v)] = uint32_t(s.Bin(v)) * scale;
    return t;
}

// Calls f(base, bits) for every word of the selection, in ascending order: the events base + k
// for the set bits k of bits (bits outside the selection cleared). Without bits, every event.
template <class F>
inline void ForEachWord(const TEventSelection &events, F &&f)
{
    const int64_t first = std::max<int64_t>(events.first, 0);
    const int64_t last = events.last;
    if (last <= first)
        return;
    const int64_t w0 = first >> 6;
    const int64_t w1 = (last + 63) >> 6;
    for (int64_t w = w0; w < w1; ++w) {
        uint64_t bits = events.bits ? events.bits[w] : ~uint64_t(0);
        const int64_t base = w << 6;
        if (base < first)
            bits &= ~uint64_t(0) << (first - base);
        if (last - base < 64)
            bits &= (uint64_t(1) << (last - base)) - 1;
        f(base, bits);
    }
}

// Calls f(i) for every selected index, in ascending order; whole words of set bits take the
// branch-free path.
template <class F>
inline void ForEachSelected(const TEventSelection &events, F &&f)
{
    if (!events.bits) {
        for (int64_t i = std::max<int64_t>(events.first, 0); i < events.last; ++i)
            f(i);
        return;
    }
    ForEachWord(events, [&](int64_t base, uint64_t bits) {
        if (bits == ~uint64_t(0)) {
            for (int64_t k = 0; k < 64; ++k)
                f(base + k);
        } else {
            while (bits) {
                f(base + std::countr_zero(bits));
                bits &= bits - 1;
            }
        }
    });
}

template <class T>
inline int64_t LookupIndex(const T *values, int64_t i, int64_t limit)
{
    if constexpr (sizeof(T) < 4) {
        return values[i];
    } else {
        return std::clamp<int64_t>(values[i], 0, limit - 1);
    }
}

// The selection's events first+a .. first+b-1.
TEventSelection Part(const TEventSelection &events, int64_t a, int64_t b)
{
    return {events.bits, events.first + a, events.first + b};
}

// Threads for a count into `cells` bins per thread: each thread clears and merges its own
// copy, which must stay small beside the events it counts.
int ThreadsForCells(int64_t events, size_t cells)
{
    return int(std::clamp<int64_t>(events / int64_t(2 * std::max<size_t>(cells, 1)), 1, 1 << 20));
}

// Spreads a count over threads: count(partial, part) adds a part's events to the thread's
// partial counts (`cells` entries of P), which are then added to out. Sums of integers, so
// the result does not depend on how the events were split.
template <class P, class Count>
void CountInParallel(const TEventSelection &events, size_t cells, int64_t *out, Count &&count)
{
    const int64_t first = std::max<int64_t>(events.first, 0);
    const TEventSelection all{events.bits, first, events.last};
    const int64_t n = all.last - all.first;
    if (n <= 0)
        return;
    parallel::ForEachRangeWithLocal(
        n, parallel::kEventBlock, [&] { return std::vector<P>(cells, 0); },
        [&](std::vector<P> &partial, int64_t a, int64_t b) { count(partial.data(), Part(all, a, b)); },
        [&](const std::vector<P> &partial) {
            for (size_t c = 0; c < cells; ++c)
                out[c] += int64_t(partial[c]);
        },
        ThreadsForCells(n, cells));
}

// The selected events of a part, on the calling thread.
int64_t Count(const TEventSelection &part)
{
    int64_t n = 0;
    ForEachWord(part, [&](int64_t, uint64_t bits) { n += std::popcount(bits); });
    return n;
}

template <class T>
void Count1D(const T *values, const TEventSelection &events, const TChannelScaling &s, int64_t *counts)
{
    const TBinTable table = MakeTable(sizeof(T) == 1 ? 0 : sizeof(T) == 2 ? 1 : 2, s, 1);
    const size_t bins = size_t(s.bins);
    if (table.direct) {
        CountInParallel<int64_t>(events, bins, counts, [&](int64_t *p, const TEventSelection &part) {
            ForEachSelected(part, [&](int64_t i) { ++p[s.Bin(values[i])]; });
        });
        return;
    }
    // Four partial histograms per thread, chosen by the event index, so that runs of events in
    // one bin do not wait on each other's increments; folded into one before the merge.
    const uint32_t *lut = table.entries.data();
    const int64_t limit = table.limit;
    std::vector<int64_t> four(4 * bins, 0);
    CountInParallel<uint32_t>(events, 4 * bins, four.data(), [&](uint32_t *p, const TEventSelection &part) {
        ForEachSelected(part, [&](int64_t i) { ++p[size_t(i & 3) * bins + lut[LookupIndex(values, i, limit)]]; });
    });
    for (size_t b = 0; b < bins; ++b)
        counts[b] += four[b] + four[bins + b] + four[2 * bins + b] + four[3 * bins + b];
}

template <class TX, class TY>
void Count2D(const TX *xv, const TY *yv, const TEventSelection &events, const TChannelScaling &x,
             const TChannelScaling &y, int64_t *matrix)
{
    const uint32_t n = uint32_t(x.bins);
    const TBinTable tx = MakeTable(sizeof(TX) == 1 ? 0 : sizeof(TX) == 2 ? 1 : 2, x, n);
    const TBinTable ty = MakeTable(sizeof(TY) == 1 ? 0 : sizeof(TY) == 2 ? 1 : 2, y, 1);
    const size_t cells = size_t(n) * n;
    if (tx.direct || ty.direct) {
        CountInParallel<int64_t>(events, cells, matrix, [&](int64_t *m, const TEventSelection &part) {
            ForEachSelected(part, [&](int64_t i) { ++m[size_t(x.Bin(xv[i])) * n + size_t(y.Bin(yv[i]))]; });
        });
        return;
    }
    const uint32_t *lx = tx.entries.data();
    const uint32_t *ly = ty.entries.data();
    const int64_t limX = tx.limit, limY = ty.limit;
    CountInParallel<uint32_t>(events, cells, matrix, [&](uint32_t *m, const TEventSelection &part) {
        ForEachSelected(part, [&](int64_t i) { ++m[lx[LookupIndex(xv, i, limX)] + ly[LookupIndex(yv, i, limY)]]; });
    });
}

template <class F>
void DispatchColumn(const TValueColumn &c, F &&f)
{
    switch (c.width) {
    case 0: f(static_cast<const uint8_t *>(c.values)); break;
    case 1: f(static_cast<const uint16_t *>(c.values)); break;
    default: f(static_cast<const int32_t *>(c.values)); break;
    }
}

} // namespace

void CountEvents1D(const TValueColumn &column, const TEventSelection &events, const TChannelScaling &scaling,
                   int64_t *counts)
{
    if (!column.values)
        return;
    DispatchColumn(column, [&](auto *values) { Count1D(values, events, scaling, counts); });
}

void CountEvents2D(const TValueColumn &xColumn, const TValueColumn &yColumn, const TEventSelection &events,
                   const TChannelScaling &x, const TChannelScaling &y, int64_t *matrix)
{
    if (!xColumn.values || !yColumn.values)
        return;
    DispatchColumn(xColumn, [&](auto *xv) {
        DispatchColumn(yColumn, [&](auto *yv) { Count2D(xv, yv, events, x, y, matrix); });
    });
}

int64_t CountSelected(const TEventSelection &events)
{
    if (!events.bits)
        return std::max<int64_t>(events.last - std::max<int64_t>(events.first, 0), 0);
    int64_t n = 0;
    CountInParallel<int64_t>(events, 1, &n, [](int64_t *count, const TEventSelection &part) { *count += Count(part); });
    return n;
}

std::vector<int32_t> SelectedIndexes(const TEventSelection &events, int32_t offset)
{
    // Two passes over blocks of events: the count of each block, then each block writes its
    // indexes from where the counts of the blocks before it end.
    const int64_t first = std::max<int64_t>(events.first, 0);
    const int64_t n = events.last - first;
    if (n <= 0)
        return {};
    const TEventSelection all{events.bits, first, events.last};
    constexpr int64_t kBlock = parallel::kEventBlock;
    std::vector<int64_t> starts(size_t((n + kBlock - 1) / kBlock) + 1, 0);
    parallel::ForEachRange(n, kBlock, [&](int64_t a, int64_t b) {
        for (int64_t block = a; block < b; block += kBlock)
            starts[size_t(block / kBlock) + 1] = Count(Part(all, block, std::min(block + kBlock, b)));
    });
    for (size_t i = 1; i < starts.size(); ++i)
        starts[i] += starts[i - 1];
    std::vector<int32_t> out(size_t(starts.back()));
    parallel::ForEachRange(n, kBlock, [&](int64_t a, int64_t b) {
        int32_t *to = out.data() + starts[size_t(a / kBlock)];
        ForEachSelected(Part(all, a, b), [&](int64_t i) { *to++ = int32_t(i) + offset; });
    });
    return out;
}

void SmoothBins(std::vector<int64_t> &bins, int32_t s)
{
    if (s <= 0 || bins.empty())
        return;
    const int64_t d = int64_t(bins.size());
    std::vector<int64_t> out(bins.size());
    for (int64_t j = 0; j < d; ++j) {
        const int64_t lo = std::max<int64_t>(j - s, 0);
        const int64_t hi = std::min<int64_t>(j + s, d - 1);
        float sum = 0;
        for (int64_t k = lo; k <= hi; ++k)
            sum += float(bins[size_t(k)]);
        out[size_t(j)] = RoundHalfEven(double(sum) / double(hi - lo + 1));
    }
    bins.swap(out);
}

void SmoothMatrix(std::vector<int64_t> &matrix, int32_t n)
{
    if (n <= 0)
        return;
    std::vector<int64_t> out(matrix.size());
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = 0; j < n; ++j) {
            int64_t sum = 0;
            int count = 0;
            for (int32_t di = -1; di <= 1; ++di) {
                for (int32_t dj = -1; dj <= 1; ++dj) {
                    const int32_t a = i + di, b = j + dj;
                    if ((di || dj) && a >= 0 && a < n && b >= 0 && b < n) {
                        sum += matrix[size_t(a) * n + size_t(b)];
                        ++count;
                    }
                }
            }
            const double mean = count ? double(sum) / count : 0.0;
            out[size_t(i) * n + size_t(j)] = RoundHalfEven((double(matrix[size_t(i) * n + size_t(j)]) + mean) * 0.5);
        }
    }
    matrix.swap(out);
}

std::vector<float> DisplayValues1D(const std::vector<int64_t> &bins, bool cumulative, int32_t normalizeTo)
{
    std::vector<float> values(bins.size());
    int64_t total = 0;
    for (int64_t b : bins)
        total += b;
    if (cumulative) {
        double running = 0;
        for (size_t j = 0; j < bins.size(); ++j) {
            running += double(bins[j]);
            values[j] = total ? float(running / double(total)) : 0.0f;
        }
    } else {
        for (size_t j = 0; j < bins.size(); ++j)
            values[j] = float(bins[j]);
    }
    if (normalizeTo != -1) {
        const double factor = total ? double(normalizeTo) / double(total) : 0.0;
        if (factor != 1.0)
            for (float &v : values)
                v = float(v * factor);
    }
    return values;
}

QString HistogramText(const std::vector<int64_t> &counts)
{
    QString text;
    text.reserve(int(counts.size()) * 10);
    for (size_t j = 0; j < counts.size(); ++j) {
        text += QString::number(qlonglong(j));
        text += QLatin1Char('\t');
        text += QString::number(qlonglong(counts[j]));
        text += QLatin1Char('\r');
    }
    return text;
}

QString MatrixText(const std::vector<int64_t> &matrix, int32_t n)
{
    QString text;
    for (int32_t x = 0; x < n; ++x) {
        for (int32_t y = 0; y < n; ++y) {
            text += QString::number(qlonglong(matrix[size_t(x) * n + size_t(y)]));
            text += QLatin1Char('\t');
        }
        text += QLatin1Char('\r');
    }
    return text;
}
