#include "analysis/gates/gate_event_columns.h"

#include "analysis/gates/gate.h"
#include "analysis/gates/gate_boundaries.h"
#include "analysis/gates/membership_pack.h"
#include "fcsdata/fcs_file.h"
#include "foundation/log_table.h"
#include "platform/parallel/parallel.h"

#include <memory>

namespace
{

constexpr int64_t kBlock = parallel::kEventBlock;
constexpr size_t kBlockWords = size_t(kBlock / 64);

// The gate values of one axis: the byte values themselves, or for a linear parameter on a log
// axis the log channels of its full values, computed block by block into a buffer.
class TAxisColumn
{
public:
    TAxisColumn() = default;
    TAxisColumn(const TGateEventColumns &events, int32_t p, bool axisIsLog)
    {
        if (p < 1) { // no parameter: the per-event test reads the value 0
            m_none = true;
            return;
        }
        m_param = &events.Params[size_t(p - 1)];
        m_rebin = axisIsLog && m_param->scale == scl_lin;
    }
    bool NeedsChannels() const { return m_rebin; }

    // The values of events first .. first+n-1 (n <= kBlock); buffer holds kBlock bytes.
    const uint8_t *Block(int64_t first, int64_t n, uint8_t *buffer, const uint8_t *channels) const
    {
        if (m_none) {
            std::fill(buffer, buffer + n, uint8_t(0));
            return buffer;
        }
        if (!m_rebin)
            return m_param->gateValues + first;
        switch (m_param->width) {
        case 0: Rebin(static_cast<const uint8_t *>(m_param->values) + first, n, channels, buffer); break;
        case 1: Rebin(static_cast<const uint16_t *>(m_param->values) + first, n, channels, buffer); break;
        default: Rebin(static_cast<const int32_t *>(m_param->values) + first, n, channels, buffer); break;
        }
        return buffer;
    }

private:
    template <class T>
    void Rebin(const T *values, int64_t n, const uint8_t *channels, uint8_t *out) const
    {
        for (int64_t e = 0; e < n; ++e)
            out[e] = channels[ValueAt16Bits(values[e], m_param->rangeBits)];
    }

    const TGateEventColumns::TParam *m_param = nullptr;
    bool m_none = false;
    bool m_rebin = false;
};

// One gate as the pass tests it: its raster (cell (x, y) at bit x * 256 + y, 8 KiB that stay in
// the first-level cache next to the other gates of a formula) or, for a marker, its range of x.
struct TGateTest
{
    bool every = false; // a missing gate, or parameters the file lacks: every event passes
    bool marker = false;
    TAxisColumn x, y;
    TRasterTest raster;

    TGateTest(const Tgate *gate, const TGateEventColumns &events)
    {
        if (!gate || gate->propparmx > events.ParamCount() || gate->propparmy > events.ParamCount()) {
            every = true;
            return;
        }
        x = TAxisColumn(events, gate->propparmx, gate->pxislog);
        marker = gate->gatetype == gt_marker;
        if (marker) {
            uint64_t bits[4] = {};
            if (!gate->Points.isEmpty())
                for (int v = 0; v < 256; ++v)
                    if (gate_boundaries::InMarkerRange(gate->Points[0].X, gate->Points[0].Y, v))
                        bits[v / 64] |= uint64_t(1) << (v % 64);
            raster = TRasterTest::Range(bits);
            return;
        }
        y = TAxisColumn(events, gate->propparmy, gate->pyislog);
        auto cells = std::make_unique<region_scan::TRegionCells>();
        gate->GateBits().GetCells(*cells);
        std::vector<uint64_t> bits(cells->size() / 64, 0);
        for (size_t i = 0; i < cells->size(); ++i)
            bits[i / 64] |= uint64_t((*cells)[i] & 1u) << (i % 64);
        raster = TRasterTest::Cells(bits.data());
    }
    bool NeedsChannels() const { return x.NeedsChannels() || y.NeedsChannels(); }
};

// The values of one block of events on axes that are re-binned or have no parameter.
struct TBlockBuffers
{
    uint8_t x[kBlock];
    uint8_t y[kBlock];
};

// The membership words of events first .. first+n-1 (n <= kBlock) in one gate.
void GateWords(const TGateTest &test, int64_t first, int64_t n, const uint8_t *channels, TBlockBuffers &buffers,
               uint64_t *out)
{
    const size_t words = size_t((n + 63) / 64);
    if (test.every) {
        std::fill(out, out + words, ~uint64_t(0));
        return;
    }
    const uint8_t *xs = test.x.Block(first, n, buffers.x, channels);
    const uint8_t *ys = test.marker ? nullptr : test.y.Block(first, n, buffers.y, channels);
    test.raster.Pack(xs, ys, n, out);
}

// The log channel of every 16-bit value, for the axes that re-bin linear data; empty when no
// axis does.
std::vector<uint8_t> ChannelTable(const std::vector<TGateTest> &tests, const tlogtablelookup &logTable)
{
    std::vector<uint8_t> channels;
    for (const TGateTest &t : tests)
        if (t.NeedsChannels()) {
            channels.resize(65536);
            for (int v = 0; v < 65536; ++v)
                channels[size_t(v)] = uint8_t(logTable.Lookup(v, 8));
            break;
        }
    return channels;
}

// Runs the pass: each block's gate words, then combine(gate words, words, destination,
// working space of the thread).
template <class Combine>
TEventBitSet Membership(const std::vector<TGateTest> &tests, const TGateEventColumns &events,
                        const tlogtablelookup &logTable, Combine &&combine)
{
    TEventBitSet out(events.EventCount);
    const std::vector<uint8_t> channels = ChannelTable(tests, logTable);
    parallel::ForEachRange(events.EventCount, kBlock, [&](int64_t first, int64_t last) {
        auto buffers = std::make_unique<TBlockBuffers>();
        std::vector<uint64_t> words(tests.size() * kBlockWords);
        std::vector<const uint64_t *> inputs(tests.size());
        std::vector<uint64_t> scratch;
        for (size_t g = 0; g < tests.size(); ++g)
            inputs[g] = words.data() + g * kBlockWords;
        for (int64_t b = first; b < last; b += kBlock) {
            const int64_t n = std::min(kBlock, last - b);
            for (size_t g = 0; g < tests.size(); ++g)
                GateWords(tests[g], b, n, channels.data(), *buffers, words.data() + g * kBlockWords);
            combine(inputs, size_t((n + 63) / 64), out.Words() + b / 64, scratch);
        }
    });
    out.ClearTail();
    return out;
}

} // namespace

TGateEventColumns TGateEventColumns::FromFcs(const Tfcs &fcs, bool compensated)
{
    TGateEventColumns c;
    const TFcsValueMatrix &values = compensated ? fcs.CompValues : fcs.Values;
    const TFcsByteMatrix &bytes = compensated ? fcs.CompGateValues : fcs.GateValues;
    if (values.IsEmpty() || bytes.IsEmpty() || values.Events() != bytes.Events())
        return c;
    c.EventCount = bytes.Events();
    const int32_t n = std::min({fcs.ParamCount, values.Params(), bytes.Params()});
    for (int32_t p = 0; p < n; ++p) {
        TParam param;
        param.gateValues = bytes.Column(p);
        param.width = values.Width();
        param.values = param.width == 0   ? static_cast<const void *>(values.Column8(p))
                       : param.width == 1 ? static_cast<const void *>(values.Column16(p))
                                          : static_cast<const void *>(values.Column32(p));
        param.rangeBits = p < fcs.Ranges.size() ? fcs.Ranges[p] : 0;
        param.scale = p < fcs.Scales.size() ? fcs.Scales[p] : scl_unknown;
        c.Params.push_back(param);
    }
    return c;
}

TEventBitSet GateMembership(const Tgate &gate, const TGateEventColumns &events, const tlogtablelookup &logTable)
{
    const std::vector<TGateTest> tests{TGateTest(&gate, events)};
    return Membership(tests, events, logTable,
                      [](std::span<const uint64_t *const> in, size_t words, uint64_t *out, std::vector<uint64_t> &) {
                          std::copy(in[0], in[0] + words, out);
                      });
}

TEventBitSet FormulaMembership(const TFormulaProgram &program, std::span<const Tgate *const> gates,
                               const TGateEventColumns &events, const tlogtablelookup &logTable)
{
    std::vector<TGateTest> tests;
    tests.reserve(gates.size());
    for (const Tgate *gate : gates)
        tests.emplace_back(gate, events);
    return Membership(tests, events, logTable,
                      [&](std::span<const uint64_t *const> in, size_t words, uint64_t *out,
                          std::vector<uint64_t> &scratch) { program.EvaluateWords(in, words, out, scratch); });
}
