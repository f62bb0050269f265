#include "analysis/compensation/compensation_kernel.h"

#include "analysis/compensation/compensation_item.h"
#include "fcsdata/fcs_value_matrix.h"
#include "platform/parallel/parallel.h"
#include "platform/parallel/processor_level.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace
{

// Events per block of the bulk pass: the linear values of 16 parameters stay in the L1/L2
// cache while every target reads them.
constexpr int32_t kBlock = 256;

template <class T>
const T *ColumnOf(const TFcsValueMatrix &m, int32_t p);
template <>
const uint8_t *ColumnOf<uint8_t>(const TFcsValueMatrix &m, int32_t p) { return m.Column8(p); }
template <>
const uint16_t *ColumnOf<uint16_t>(const TFcsValueMatrix &m, int32_t p) { return m.Column16(p); }
template <>
const int32_t *ColumnOf<int32_t>(const TFcsValueMatrix &m, int32_t p) { return m.Column32(p); }

template <class T>
T *OutColumnOf(TFcsValueMatrix &m, int32_t p) { return const_cast<T *>(ColumnOf<T>(m, p)); }

// res[i] = from[i] less the factors of K terms times their sources' linear values, res[i]
// held in a register across the K terms. Inlined into the clones below, so it is built for
// their instruction set.
template <size_t K>
[[gnu::always_inline]] inline void SubtractTerms(const double *from, const double *linear, size_t stride,
                                                 const size_t *sources, const double *factors, double *res, int32_t n)
{
    const double *s[K];
    double f[K];
    for (size_t k = 0; k < K; ++k) {
        s[k] = linear + sources[k] * stride;
        f[k] = factors[k];
    }
    for (int32_t i = 0; i < n; ++i) {
        double r = from[i];
        for (size_t k = 0; k < K; ++k)
            r = r - f[k] * s[k][i];
        res[i] = r;
    }
}

// res[i] is own[i] less each term's factor times its source's linear value, the terms in
// their order. Eight terms per pass (then four, then one) keep the loads and stores of res
// few; the operations on each value stay in the order of the terms (no fused multiply-add:
// the target is built without contraction, and the results are those the program has always
// given), so the result is exactly that of one term after the other. Built plain and for
// AVX2 and AVX-512, where the loops run four or eight values wide; the processor level
// chooses (platform/parallel/processor_level.h).
[[gnu::always_inline]] inline void SubtractColumnsBody(const double *own, const double *linear, size_t stride,
                                                       const size_t *sources, const double *factors, size_t count,
                                                       double *res, int32_t n)
{
    // The first pass reads own instead of a copy in res (a copy of a short block was one
    // of the larger costs).
    const double *from = own;
    size_t k = 0;
    for (; k + 8 <= count; k += 8, from = res)
        SubtractTerms<8>(from, linear, stride, sources + k, factors + k, res, n);
    for (; k + 4 <= count; k += 4, from = res)
        SubtractTerms<4>(from, linear, stride, sources + k, factors + k, res, n);
    for (; k < count; ++k, from = res)
        SubtractTerms<1>(from, linear, stride, sources + k, factors + k, res, n);
    if (from == own)
        std::copy(own, own + n, res);
}

void SubtractColumnsPlain(const double *own, const double *linear, size_t stride, const size_t *sources,
                          const double *factors, size_t count, double *res, int32_t n)
{
    SubtractColumnsBody(own, linear, stride, sources, factors, count, res, n);
}

#if defined(__GNUC__) && defined(__x86_64__)
#define CQ_SUBTRACT_FORMS 1
__attribute__((target("avx2"))) void SubtractColumnsAvx2(const double *own, const double *linear, size_t stride,
                                                         const size_t *sources, const double *factors, size_t count,
                                                         double *res, int32_t n)
{
    SubtractColumnsBody(own, linear, stride, sources, factors, count, res, n);
}

__attribute__((target("avx512f"))) void SubtractColumnsAvx512(const double *own, const double *linear, size_t stride,
                                                              const size_t *sources, const double *factors,
                                                              size_t count, double *res, int32_t n)
{
    SubtractColumnsBody(own, linear, stride, sources, factors, count, res, n);
}
#endif

void SubtractColumns(const double *own, const double *linear, size_t stride, const size_t *sources,
                     const double *factors, size_t count, double *res, int32_t n)
{
#ifdef CQ_SUBTRACT_FORMS
    if (processor::Allows(processor::TLevel::Avx512))
        return SubtractColumnsAvx512(own, linear, stride, sources, factors, count, res, n);
    if (processor::Allows(processor::TLevel::Avx2))
        return SubtractColumnsAvx2(own, linear, stride, sources, factors, count, res, n);
#endif
    SubtractColumnsPlain(own, linear, stride, sources, factors, count, res, n);
}

} // namespace

tCompensationKernel::tCompensationKernel(const tCompensationCollection &items, double randomVal, int32_t paramCount,
                                         const tRangeArr &ranges, const tScaleArr &scales)
    : m_count(paramCount), m_ranges(ranges), m_scales(scales), m_randomVal(randomVal)
{
    const int32_t usable = std::min({paramCount, int32_t(ranges.size()), int32_t(scales.size())});
    m_converters.assign(size_t(std::max(usable, 0)), nullptr);
    std::map<int32_t, TTarget> byTarget;
    for (const auto &item : items) {
        const int32_t t = item->TargetParm - 1, s = item->SourceParm - 1;
        if (!item->Active || t < 0 || t >= usable || s < 0 || s >= usable)
            continue;
        byTarget[t].sources.push_back(size_t(s));
        byTarget[t].factors.push_back(item->SubPerc);
        m_converters[size_t(t)] = &TCompChannelConverter::For(scales[t], ranges[t]);
        m_converters[size_t(s)] = &TCompChannelConverter::For(scales[s], ranges[s]);
    }
    for (auto &[param, target] : byTarget) {
        target.param = param;
        target.converter = m_converters[size_t(param)];
        target.dither = target.converter->IsLog() && m_randomVal != 0;
        m_ditherCount += target.dither ? 1 : 0;
        m_targets.push_back(std::move(target));
    }
    for (int32_t p = 0; p < usable; ++p)
        if (m_converters[size_t(p)])
            m_inputs.push_back(p);
}

bool tCompensationKernel::Fits(int32_t paramCount, const tRangeArr &ranges, const tScaleArr &scales) const
{
    return paramCount == m_count && ranges == m_ranges && scales == m_scales;
}

template <class T, class Columns>
void tCompensationKernel::CorrectBlock(const double *linear, size_t stride, int32_t n,
                                       const std::vector<int32_t> &targets, const double *numbers,
                                       size_t ditherStride, int32_t storageMax, double *res, Columns &&columns) const
{
    int ditherIndex = 0;
    for (int32_t index : targets) {
        const TTarget &target = m_targets[size_t(index)];
        SubtractColumns(linear + size_t(target.param) * stride, linear, stride, target.sources.data(),
                        target.factors.data(), target.sources.size(), res, n);
        TCompChannelConverter::TNoise noise;
        if (target.dither)
            noise = {numbers + ditherIndex++, ditherStride, m_randomVal};
        const auto [out, bytes] = columns(target.param);
        target.converter->ToChannels<T>(res, noise, out, bytes, n, storageMax);
    }
}

void tCompensationKernel::CompensateEvent(const tCell &source, const tBoolArr &mask, tCell &output,
                                          TDitherGenerator &dither) const
{
    if (source.value.size() < qsizetype(m_converters.size()) || output.value.size() < source.value.size() ||
        output.gateValue.size() < source.value.size())
        return;
    double lin[256];
    std::vector<double> wide;
    double *linear = lin;
    if (m_converters.size() > std::size(lin)) {
        wide.resize(m_converters.size());
        linear = wide.data();
    }
    for (int32_t p : m_inputs)
        m_converters[size_t(p)]->ToLinear(source.value.constData() + p, linear + p, 1);
    // The selected targets, and their dither numbers in ascending order.
    std::vector<int32_t> targets;
    std::vector<double> numbers;
    for (const TTarget &target : m_targets) {
        if (target.param >= mask.size() || !mask[target.param])
            continue;
        targets.push_back(int32_t(&target - m_targets.data()));
        if (target.dither)
            numbers.push_back(dither.Next());
    }
    int32_t *values = output.value.data();
    uint8_t *bytes = output.gateValue.data();
    double res;
    CorrectBlock<int32_t>(linear, 1, 1, targets, numbers.data(), numbers.size(), INT32_MAX, &res,
                          [&](int32_t param) { return std::pair{values + param, bytes + param}; });
}

void tCompensationKernel::CompensateMatrices(const TCompensationMatrices &m, TDitherGenerator &dither) const
{
    const int32_t params = std::min({m.values.Params(), m.compValues.Params(), m.compGateValues.Params(),
                                     int32_t(m_converters.size())});
    const int32_t events = std::min({m.values.Events(), m.compValues.Events(), m.compGateValues.Events()});
    if (params <= 0 || events <= 0)
        return;
    std::vector<int32_t> targets;
    for (const TTarget &target : m_targets)
        if (target.param < params)
            targets.push_back(int32_t(&target - m_targets.data()));
    // Each run of events starts its dither where the sequence stands at its first event; the
    // run that ends the file leaves the generator where one pass over all events would.
    const TDitherGenerator start = dither;
    parallel::ForEachRange(events, parallel::kEventBlock, [&](int64_t first, int64_t last) {
        TDitherGenerator local = start;
        if (first > 0 && m_ditherCount > 0)
            local.Discard(uint64_t(first) * uint64_t(m_ditherCount));
        switch (m.values.Width()) {
        case sw_8: CompensateRange<uint8_t>(m, params, targets, int32_t(first), int32_t(last), local); break;
        case sw_16: CompensateRange<uint16_t>(m, params, targets, int32_t(first), int32_t(last), local); break;
        default: CompensateRange<int32_t>(m, params, targets, int32_t(first), int32_t(last), local); break;
        }
        if (last == events)
            dither = local;
    });
}

// Events first .. last-1: the columns without a target are copied (and their byte values, or
// 0 where the file has none), then each block of events is corrected: linear values of the
// inputs, the dither numbers in event order, then one tight loop per target.
template <class T>
void tCompensationKernel::CompensateRange(const TCompensationMatrices &m, int32_t params,
                                          const std::vector<int32_t> &targets, int32_t first, int32_t last,
                                          TDitherGenerator &dither) const
{
    const size_t count = size_t(last - first);
    const int32_t events = std::min({m.values.Events(), m.compValues.Events(), m.compGateValues.Events()});
    const bool haveBytes = m.gateValues.Params() >= params && m.gateValues.Events() >= events;
    std::vector<bool> corrected(size_t(params), false);
    for (int32_t index : targets)
        corrected[size_t(m_targets[size_t(index)].param)] = true;
    for (int32_t p = 0; p < params; ++p) {
        if (corrected[size_t(p)])
            continue;
        std::memcpy(OutColumnOf<T>(m.compValues, p) + first, ColumnOf<T>(m.values, p) + first, count * sizeof(T));
        uint8_t *bytes = m.compGateValues.Column(p) + first;
        if (haveBytes)
            std::memcpy(bytes, m.gateValues.Column(p) + first, count);
        else
            std::memset(bytes, 0, count);
    }
    if (targets.empty())
        return;
    const int32_t storageMax = StorageMax(m.compValues.Width());
    std::vector<double> linear(size_t(params) * kBlock);
    std::vector<double> numbers(size_t(m_ditherCount) * kBlock);
    std::vector<double> res(kBlock);
    for (int32_t start = first; start < last; start += kBlock) {
        const int32_t n = std::min(kBlock, last - start);
        for (int32_t p : m_inputs) {
            if (p >= params)
                continue;
            const T *column = ColumnOf<T>(m.values, p) + start;
            m_converters[size_t(p)]->ToLinear(column, linear.data() + size_t(p) * kBlock, n);
            // The next block of the column: sixteen and more columns read side by side are
            // more streams than the processor's own prefetching follows well.
            if (start + 2 * kBlock <= last)
                for (size_t b = 0; b < kBlock * sizeof(T); b += 64)
                    __builtin_prefetch(reinterpret_cast<const char *>(column + kBlock) + b);
        }
        if (m_ditherCount > 0)
            dither.Fill(numbers.data(), int64_t(n) * m_ditherCount);
        CorrectBlock<T>(linear.data(), kBlock, n, targets, numbers.data(), size_t(m_ditherCount), storageMax,
                        res.data(), [&](int32_t param) {
                            return std::pair{OutColumnOf<T>(m.compValues, param) + start,
                                             m.compGateValues.Column(param) + start};
                        });
    }
}
