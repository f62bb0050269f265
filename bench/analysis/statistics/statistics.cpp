// Statistics speed over 10,000,000 events: the full 1D statistics row (every statistic code)
// of one histogram overlay through a marker, and the statistics row of a 2D region and of the
// quadrants. Each iteration recomputes from the overlay's gate membership, as the statistics
// cache does when it builds an item. On one thread and on all.

#include "analysis/gates/gate_manager.h"
#include "analysis/statistics/stats_1d.h"
#include "analysis/statistics/stats_2d.h"
#include "bench/support/numpy_dump.h"
#include "bench/support/threads.h"
#include "tests/support/fake_layout.h"
#include "tests/support/stats_fakes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace
{

constexpr qint32 kEvents = 10'000'000;

// Two 10-bit parameters of clustered random values; the first is logarithmic.
Tfcs &SyntheticFile()
{
    // Generated once and shared by all the statistics benchmarks, before their loops begin.
    static std::unique_ptr<Tfcs> fcs = [] {
        std::mt19937 rng(7);
        std::normal_distribution<double> cluster(500, 160);
        std::vector<uint16_t> values(size_t(kEvents) * 2);
        for (uint16_t &v : values)
            v = uint16_t(std::clamp(cluster(rng), 0.0, 1023.0));
        // The values lie parameter after parameter, so event 5 of the second parameter is at 1 *
        // 10,000,000 + 5, with both indexes starting at 0. The callback refers to the local
        // vector, so it can be used only while MakeTestFile runs.
        return MakeTestFile({{1024, scl_log4}, {1024, scl_lin}}, kEvents,
                            [&](int32_t e, int32_t p) { return values[size_t(p) * kEvents + size_t(e)]; });
    }();
    return *fcs;
}

// The overlay's gate lets about three events in four pass.
TEventBitSet Membership()
{
    // Starts with every event selected and clears those whose random number has both low bits
    // zero, one in four on average. The fixed seed gives each benchmark the same membership.
    TEventBitSet gated(kEvents, true);
    std::mt19937 rng(3);
    for (qint32 e = 0; e < kEvents; ++e)
        if ((rng() & 3) == 0)
            gated.Set(e, false);
    return gated;
}

// For numpy: both parameters' values and byte values, the membership and the region's raster.
void Dump(const TEventBitSet &gated, const tgatemanager &gates)
{
    // BM_RegionRow runs once for each thread count and may be repeated by the library while it
    // settles the iterations; this flag limits the large arrays to one write per process.
    static bool done = false;
    if (done || !numpy_dump::Wanted())
        return;
    done = true;
    const Tfcs &fcs = SyntheticFile();
    for (int p = 0; p < 2; ++p) {
        numpy_dump::Array(QStringLiteral("stats_values%1").arg(p + 1), "u16", fcs.Values.Column16(p), kEvents);
        numpy_dump::Array(QStringLiteral("stats_bytes%1").arg(p + 1), "u8", fcs.GateValues.Column(p), kEvents);
    }
    numpy_dump::Array(QStringLiteral("stats_membership"), "u64", gated.Words(), gated.WordCount());
    region_scan::TRegionCells cells;
    // Needs gate 1, which DotPlotSetup creates.
    gates.FindGate(1)->GateBits().GetCells(cells);
    numpy_dump::Array(QStringLiteral("stats_raster"), "u8", cells.data(), cells.size());
    // The marker limits repeat those given to AddMarker in BM_Stats1DRow. Change both together, or
    // the numpy comparison will use another range.
    numpy_dump::Text(QStringLiteral("stats"), "events " + std::to_string(kEvents) + "\nmarker 100 900\n");
}

void BM_Stats1DRow(benchmark::State &state)
{
    const parallel::ScopedThreadCount threads(ThreadsOf(state));
    TestFcsOverlay overlay(1, &SyntheticFile(), 1);
    // The membership is put in directly, so no gate formula has to be evaluated for this overlay.
    overlay.Gated = Membership();
    TestHistogramPlot plot(1);
    plot.XScale = scl_log4;
    plot.Overlays.push_back({&overlay, nullptr});
    Tmarkerv2 &marker = plot.AddMarker(1, 100, 900, 1024);
    FakeLayout layout;
    layout.plots.insert(1, &plot);

    TStats1DItem item;
    item.Overlay.Fcs = &overlay;
    // Has to equal the key under which the plot was inserted into the layout above.
    item.PlotId = 1;
    item.Marker = &marker;
    item.Scale = scl_log4;
    item.setOnLayout(&layout);
    QVariant value;
    for (auto _ : state) {
        // The refresh inside the loop makes each iteration compute the row anew; reading the
        // values afterwards belongs to the measured time too.
        item.myrefresh();
        // Walks the codes by number, both ends included, so it relies on the enumerators between
        // them being consecutive and fitting into a byte.
        for (int kind = s1d_HistNum; kind <= s1d_PerGated; ++kind)
            item.GetStatValue(uint8_t(kind), value);
        benchmark::DoNotOptimize(item.results.Median);
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
    state.counters["events"] = item.results.NumEvents;
}
BENCHMARK(BM_Stats1DRow)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(OneAndAllThreads);

// The overlay, plot and gate shared by the region and quadrant benchmarks. The plot holds the
// address of the overlay member, so a copied or moved setup would still point into the old one.
struct DotPlotSetup
{
    DotPlotSetup() : overlay(2, &SyntheticFile(), 1, 2), plot(2)
    {
        overlay.Gated = Membership();
        overlay.XScale = scl_log4;
        plot.Overlays.push_back(&overlay);
        gates.CreateEllipseGateRect(1, 1, 2, true, false, TRect::FromLTRB(60, 50, 200, 190), nullptr);
    }
    TestFcsOverlay overlay;
    TestDotPlot plot;
    tgatemanager gates;
};

void BM_RegionRow(benchmark::State &state)
{
    const parallel::ScopedThreadCount threads(ThreadsOf(state));
    DotPlotSetup s;
    // Called ahead of the loop, so writing the arrays is not timed.
    Dump(s.overlay.Gated, s.gates);
    TStats2DRegionItem item;
    item.Overlay = &s.overlay;
    item.GateManager = &s.gates;
    item.Plot = &s.plot;
    item.OverlayIndexText = QStringLiteral("0");
    // Names the ellipse by its gate number, the 1 given to CreateEllipseGateRect.
    item.RegionText = QStringLiteral("1");
    QVariant value;
    for (auto _ : state) {
        item.myrefresh();
        for (int kind = s2d_xmean; kind <= s2d_RegName; ++kind)
            item.results.GetStatValue(uint8_t(kind), value);
        benchmark::DoNotOptimize(item.results.XGeoMean);
    }
    // Counts all events of the file, not just those in the region, so that the rates of the three
    // benchmarks share one basis.
    state.SetItemsProcessed(state.iterations() * kEvents);
    state.counters["events"] = item.results.NumEvents;
}
BENCHMARK(BM_RegionRow)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(OneAndAllThreads);

void BM_QuadrantRows(benchmark::State &state)
{
    const parallel::ScopedThreadCount threads(ThreadsOf(state));
    DotPlotSetup s;
    s.plot.Quads.SetCenter({120, 110});
    TStats2DQuadItem item;
    item.Overlay = &s.overlay;
    item.GateManager = &s.gates;
    item.Plot = &s.plot;
    item.Quads = &s.plot.Quads;
    item.OverlayIndexText = QStringLiteral("0");
    for (auto _ : state) {
        item.myrefresh();
        // One value is enough to keep the result in use. What is timed is essentially the refresh,
        // not the reading of a complete row as in the other two benchmarks.
        benchmark::DoNotOptimize(item.getQuadStat(7, s2d_xmean));
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_QuadrantRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(OneAndAllThreads);

} // namespace
