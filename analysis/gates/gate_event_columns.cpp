#include "analysis/gates/gate_event_columns.h"

#include "analysis/gates/gate.h"
#include "analysis/gates/gate_boundaries.h"
#include "fcsdata/fcs_file.h"
#include "foundation/log_table.h"

#include <memory>

namespace
{

// The gate values of one axis: the byte values themselves, or for a linear parameter on a log
// axis the log channels of its full values, computed once here instead of once per event.
class TAxisColumn
{
public:
    TAxisColumn(const TGateEventColumns &events, int32_t p, bool axisIsLog, const tlogtablelookup &logTable)
    {
        if (p < 1) { // no parameter: the per-event test reads the value 0
            m_own.assign(size_t(events.EventCount), 0);
            m_data = m_own.data();
            return;
        }
        const TGateEventColumns::TParam &param = events.Params[size_t(p - 1)];
        if (!axisIsLog || param.scale != scl_lin) {
            m_data = param.gateValues;
            return;
        }
        auto channels = std::make_unique<uint8_t[]>(65536);
        for (int v = 0; v < 65536; ++v)
            channels[size_t(v)] = uint8_t(logTable.Lookup(v, 8));
        m_own.resize(size_t(events.EventCount));
        switch (param.width) {
        case 0:
            Rebin(static_cast<const uint8_t *>(param.values), param.rangeBits, channels.get());
            break;
        case 1:
            Rebin(static_cast<const uint16_t *>(param.values), param.rangeBits, channels.get());
            break;
        default:
            Rebin(static_cast<const int32_t *>(param.values), param.rangeBits, channels.get());
            break;
        }
        m_data = m_own.data();
    }

    const uint8_t *Data() const { return m_data; }

private:
    template <class T>
    void Rebin(const T *values, int32_t rangeBits, const uint8_t *channels)
    {
        for (size_t e = 0; e < m_own.size(); ++e)
            m_own[e] = channels[ValueAt16Bits(values[e], rangeBits)];
    }

    const uint8_t *m_data = nullptr;
    std::vector<uint8_t> m_own;
};

// Packs 64 table answers per word; the table gives 0 or 1 per index.
template <class Index>
void PackMembership(TEventBitSet &out, const uint8_t *table, Index &&index)
{
    uint64_t *words = out.Words();
    const int64_t n = out.Size();
    const int64_t full = n / 64;
    for (int64_t w = 0; w < full; ++w) {
        uint64_t bits = 0;
        const int64_t base = w * 64;
        for (int b = 0; b < 64; ++b)
            bits |= uint64_t(table[index(base + b)]) << b;
        words[w] = bits;
    }
    uint64_t bits = 0;
    for (int64_t e = full * 64; e < n; ++e)
        bits |= uint64_t(table[index(e)]) << (e - full * 64);
    if (full * 64 < n)
        words[full] = bits;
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
    TEventBitSet out(events.EventCount);
    if (gate.propparmx > events.ParamCount() || gate.propparmy > events.ParamCount()) {
        out.Fill(true);
        return out;
    }
    const TAxisColumn x(events, gate.propparmx, gate.pxislog, logTable);
    if (gate.gatetype == gt_marker) {
        uint8_t range[256] = {};
        if (!gate.Points.isEmpty())
            for (int v = 0; v < 256; ++v)
                range[v] = gate_boundaries::InMarkerRange(gate.Points[0].X, gate.Points[0].Y, v);
        const uint8_t *xs = x.Data();
        PackMembership(out, range, [xs](int64_t e) { return xs[e]; });
        return out;
    }
    const TAxisColumn y(events, gate.propparmy, gate.pyislog, logTable);
    auto cells = std::make_unique<region_scan::TRegionCells>();
    gate.GateBits().GetCells(*cells);
    const uint8_t *xs = x.Data();
    const uint8_t *ys = y.Data();
    PackMembership(out, cells->data(), [xs, ys](int64_t e) { return (unsigned(xs[e]) << 8) | ys[e]; });
    return out;
}
