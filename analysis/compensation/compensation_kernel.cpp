#include "analysis/compensation/compensation_kernel.h"

#include "analysis/compensation/compensation_item.h"
#include "fcsdata/fcs_value_matrix.h"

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
[[gnu::always_inline]] inline void SubtractTerms(const double *from, const double *linear, const size_t *offsets,
                                                 const double *factors, double *res, int32_t n)
{
    const double *s[K];
    double f[K];
    for (size_t k = 0; k < K; ++k) {
        s[k] = linear + offsets[k];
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
// the code is built without contraction), so the result is exactly that of one term after
// the other, as the per-event path computes it. Where the processor has AVX2 the loops run
// four values wide.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void SubtractColumns(const double *own, const double *linear, const size_t *offsets, const double *factors,
                     size_t count, double *res, int32_t n)
{
    // The first pass reads own instead of a copy in res (a copy of a short block was one
    // of the larger costs).
    const double *from = own;
    size_t k = 0;
    for (; k + 8 <= count; k += 8, from = res)
        SubtractTerms<8>(from, linear, offsets + k, factors + k, res, n);
    for (; k + 4 <= count; k += 4, from = res)
        SubtractTerms<4>(from, linear, offsets + k, factors + k, res, n);
    for (; k < count; ++k, from = res)
        SubtractTerms<1>(from, linear, offsets + k, factors + k, res, n);
    if (from == own)
        std::copy(own, own + n, res);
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
        byTarget[t].terms.push_back({s, item->SubPerc});
        m_converters[size_t(t)] = &TCompChannelConverter::For(scales[t], ranges[t]);
        m_converters[size_t(s)] = &TCompChannelConverter::For(scales[s], ranges[s]);
    }
    for (auto &[param, target] : byTarget) {
        target.param = param;
        for (const TTerm &term : target.terms) {
            target.offsets.push_back(size_t(term.source) * kBlock);
            target.factors.push_back(term.factor);
        }
        target.converter = m_converters[size_t(param)];
        target.dither = target.converter->IsLog() && m_randomVal != 0;
        m_ditherCount += target.dither ? 1 : 0;
        m_targets.push_back(std::move(target));
    }
    for (int32_t p = 0; p < usable; ++p)
        if (m_converters[size_t(p)])
            m_inputs.push_back(p);
}

bool tCompensationKernel::IsTarget(int32_t param) const
{
    for (const TTarget &target : m_targets)
        if (target.param == param)
            return true;
    return false;
}

bool tCompensationKernel::Fits(int32_t paramCount, const tRangeArr &ranges, const tScaleArr &scales) const
{
    return paramCount == m_count && ranges == m_ranges && scales == m_scales;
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
        linear[p] = m_converters[size_t(p)]->ToLinear(source.value[p]);
    for (const TTarget &target : m_targets) {
        if (target.param >= mask.size() || !mask[target.param])
            continue;
        double res = linear[target.param];
        for (const TTerm &term : target.terms)
            res = res - term.factor * linear[term.source];
        if (target.dither)
            res = res + dither.Next() * m_randomVal;
        const int32_t channel = target.converter->ToChannel(res);
        output.value[target.param] = channel;
        output.gateValue[target.param] = target.converter->ToByte(channel);
    }
}

void tCompensationKernel::CompensateMatrices(const TCompensationMatrices &m, TDitherGenerator &dither) const
{
    const int32_t params = std::min({m.values.Params(), m.compValues.Params(), m.compGateValues.Params(),
                                     int32_t(m_converters.size())});
    const int32_t events = std::min({m.values.Events(), m.compValues.Events(), m.compGateValues.Events()});
    if (params <= 0 || events <= 0)
        return;
    const bool haveBytes = m.gateValues.Params() >= params && m.gateValues.Events() >= events;
    for (int32_t p = 0; p < params; ++p) {
        if (IsTarget(p))
            continue; // written by the pass
        uint8_t *bytes = m.compGateValues.Column(p);
        if (haveBytes)
            std::memcpy(bytes, m.gateValues.Column(p), size_t(events));
        else
            std::memset(bytes, 0, size_t(events));
    }
    switch (m.values.Width()) {
    case sw_8: CompensateColumns<uint8_t>(m, params, events, dither); break;
    case sw_16: CompensateColumns<uint16_t>(m, params, events, dither); break;
    default: CompensateColumns<int32_t>(m, params, events, dither); break;
    }
}

// Values are copied column by column, then each block of events is corrected: linear values
// of the inputs, the dither numbers in event order, then one tight loop per target.
template <class T>
void tCompensationKernel::CompensateColumns(const TCompensationMatrices &m, int32_t params, int32_t events,
                                            TDitherGenerator &dither) const
{
    std::vector<int32_t> targets;
    std::vector<bool> corrected(size_t(params), false);
    for (const TTarget &target : m_targets) {
        if (target.param < params) {
            targets.push_back(int32_t(&target - m_targets.data()));
            corrected[size_t(target.param)] = true;
        }
    }
    for (int32_t p = 0; p < params; ++p)
        if (!corrected[size_t(p)])
            std::memcpy(OutColumnOf<T>(m.compValues, p), ColumnOf<T>(m.values, p), size_t(events) * sizeof(T));
    if (targets.empty())
        return;
    const int32_t storageMax = StorageMax(m.compValues.Width());
    std::vector<double> linear(size_t(params) * kBlock);
    std::vector<double> numbers(size_t(m_ditherCount) * kBlock);
    std::vector<double> res(kBlock);
    for (int32_t start = 0; start < events; start += kBlock) {
        const int32_t n = std::min(kBlock, events - start);
        for (int32_t p : m_inputs) {
            if (p >= params)
                continue;
            const T *column = ColumnOf<T>(m.values, p) + start;
            m_converters[size_t(p)]->ToLinear(column, linear.data() + size_t(p) * kBlock, n);
            // The next block of the column: sixteen and more columns read side by side are
            // more streams than the processor's own prefetching follows well.
            if (start + 2 * kBlock <= events)
                for (size_t b = 0; b < kBlock * sizeof(T); b += 64)
                    __builtin_prefetch(reinterpret_cast<const char *>(column + kBlock) + b);
        }
        if (m_ditherCount > 0)
            dither.Fill(numbers.data(), int64_t(n) * m_ditherCount);
        int ditherIndex = 0;
        for (int32_t index : targets) {
            const TTarget &target = m_targets[size_t(index)];
            const double *own = linear.data() + size_t(target.param) * kBlock;
            SubtractColumns(own, linear.data(), target.offsets.data(), target.factors.data(), target.offsets.size(),
                            res.data(), n);
            TCompChannelConverter::TNoise noise;
            if (target.dither)
                noise = {numbers.data() + ditherIndex++, size_t(m_ditherCount), m_randomVal};
            target.converter->ToChannels(res.data(), noise, OutColumnOf<T>(m.compValues, target.param) + start,
                                         m.compGateValues.Column(target.param) + start, n, storageMax);
        }
    }
}
