// Gating speed: the formula "1 A (2 O 3) A N 4" over 10,000,000 events of a synthetic data
// file, in the bulk form (one pass over the events looking up all four gates, on one thread
// and on all) and, for comparison, per event; and the raster build of a 50-vertex polygon gate.

#include "analysis/gates/gate_event_columns.h"
#include "analysis/gates/gate_manager.h"
#include "bench/support/numpy_dump.h"
#include "bench/support/threads.h"
#include "fcsdata/fcs_file.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

namespace
{

// The event loops, the column sizes and the rates all use this one count. The per-event benchmark
// alone runs over a smaller sample.
constexpr qint32 kEvents = 10'000'000;
constexpr qint32 kParams = 4;

// Four 10-bit parameters of clustered random values, reduced to byte values by the file itself.
Tfcs &SyntheticFile()
{
    // Built once, on the first call, and shared by every later benchmark in the process. Callers
    // fetch it ahead of their timing loop, so generating the events does not enter any figure.
    static std::unique_ptr<Tfcs> fcs = [] {
        auto f = std::make_unique<Tfcs>();
        f->ParamCount = kParams;
        f->EventCount = kEvents;
        for (int p = 0; p < kParams; ++p) {
            auto parm = std::make_unique<TFCSDataParm>();
            parm->RangeBits = 10;
            parm->Bits = 16;
            parm->Count = kEvents;
            f->Parameters.Add(std::move(parm));
        }
        f->AllocateValues(kEvents, kParams, sw_16);
        // A fixed seed repeats the same events on every run, so the selected count can be compared
        // between runs made with the same standard library.
        std::mt19937 rng(1);
        std::normal_distribution<double> cluster(500, 180);
        for (int p = 0; p < kParams; ++p) {
            uint16_t *col = f->Values.Column16(p);
            // The clamp keeps the normal draws inside the 10-bit range before the conversion:
            // -12.3 becomes 0 and 1100 becomes 1023. Without it a negative draw would be converted
            // to an unsigned type that cannot hold it.
            for (qint32 e = 0; e < kEvents; ++e)
                col[e] = uint16_t(std::clamp(cluster(rng), 0.0, 1023.0));
        }
        f->CalcAllGateValues();
        f->UpdateRanges();
        f->UpdateScales();
        return f;
    }();
    return *fcs;
}

// Even vertices lie at radius r and odd ones at 0.6 r, which makes a concave star. Polygon(12,
// 100, 140, 80) starts at (180, 140), and vertex 3, at 90 degrees and radius 48, is (100, 188). An
// odd count would put two full-radius vertices side by side where the outline closes. Coordinates
// are truncated to integers, and centre and radius must keep them inside the raster.
t1Dtpointarr Polygon(int vertices, double cx, double cy, double r)
{
    t1Dtpointarr pts;
    for (int i = 0; i < vertices; ++i) {
        const double a = 2 * M_PI * i / vertices;
        const double rr = r * (i % 2 ? 0.6 : 1.0);
        pts.append({int32_t(cx + rr * std::cos(a)), int32_t(cy + rr * std::sin(a))});
    }
    return pts;
}

// The gate numbers 1 to 4 are the ones the formula text refers to. The parameter pairs are 1/2,
// 2/3, 3/4 and 1/4, so each of the four parameters serves two gates.
void MakeGates(tgatemanager &gm)
{
    gm.CreateRectangleGate(1, 1, 2, false, false, TRect::FromLTRB(40, 40, 200, 210), nullptr);
    gm.CreateEllipseGateRect(2, 2, 3, false, false, TRect::FromLTRB(60, 50, 190, 170), nullptr);
    gm.CreatePolygonGate(3, 3, 4, false, false, Polygon(12, 100, 140, 80), nullptr);
    gm.CreateFreeformGate(4, 1, 4, false, false, Polygon(200, 160, 160, 50), nullptr);
}

// The byte values, the gates' rasters and parameters and the benchmark's result, for numpy.
void Dump(const Tfcs &fcs, const tgatemanager &gm, int64_t selected)
{
    if (!numpy_dump::Wanted())
        return;
    std::string text = "events " + std::to_string(kEvents) + "\nselected " + std::to_string(selected) + "\n";
    for (int p = 0; p < kParams; ++p)
        numpy_dump::Array(QStringLiteral("gating_bytes%1").arg(p + 1), "u8", fcs.GateValues.Column(p), size_t(kEvents));
    // Expects MakeGates to have created gates 1 to 4, as the result of FindGate is dereferenced
    // directly. The parameter numbers written here match the one-based suffixes of the byte arrays
    // above.
    for (int g = 1; g <= 4; ++g) {
        const Tgate &gate = *gm.FindGate(g);
        region_scan::TRegionCells cells;
        gate.GateBits().GetCells(cells);
        numpy_dump::Array(QStringLiteral("gating_raster%1").arg(g), "u8", cells.data(), cells.size());
        text += "gate" + std::to_string(g) + " " + std::to_string(gate.propparmx) + " " +
                std::to_string(gate.propparmy) + "\n";
    }
    numpy_dump::Text(QStringLiteral("gating"), text);
}

void BM_FormulaBulk(benchmark::State &state)
{
    const Tfcs &fcs = SyntheticFile();
    tgatemanager gm;
    MakeGates(gm);
    const tgateinstarr formula = gm.CompileFormula("1 A (2 O 3) A N 4");
    const TGateEventColumns events = TGateEventColumns::FromFcs(fcs);
    // The thread count applies while this object lives, so it has to stay a named variable that
    // outlasts the loop.
    const parallel::ScopedThreadCount threads(ThreadsOf(state));
    int64_t selected = 0;
    for (auto _ : state) {
        const TEventBitSet result = gm.EvaluateFormulaBulk(formula, events);
        selected = result.Count();
        benchmark::DoNotOptimize(selected);
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
    state.counters["selected"] = double(selected);
    // This counter takes the events of one iteration and the library multiplies by the iterations,
    // whereas SetItemsProcessed wants the total. Five iterations in 0.1 s give 500 million events
    // per second either way.
    state.counters["events_per_s"] = benchmark::Counter(double(kEvents), benchmark::Counter::kIsIterationInvariantRate);
    // Written after the loop, so it is not timed, and only by the one-thread run.
    if (ThreadsOf(state) == 1)
        Dump(fcs, gm, selected);
}
// Wall-clock time is used because the CPU time of the calling thread would miss work done on other
// threads.
BENCHMARK(BM_FormulaBulk)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(OneAndAllThreads);

// The per-event path as a caller without the bulk form would run it: one cell per event.
void BM_FormulaPerEvent(benchmark::State &state)
{
    const Tfcs &fcs = SyntheticFile();
    tgatemanager gm;
    MakeGates(gm);
    const tgateinstarr formula = gm.CompileFormula("1 A (2 O 3) A N 4");
    // A tenth of the file is enough here: both counters are computed from kSample, so the rate
    // still compares with the bulk form.
    constexpr qint32 kSample = 1'000'000;
    tCell cell;
    for (auto _ : state) {
        int64_t selected = 0;
        // Event numbers passed to getwholecell run from 1 to kSample inclusive, unlike the
        // zero-based column index used to fill the file.
        for (qint32 e = 1; e <= kSample; ++e) {
            fcs.getwholecell(e, cell);
            selected += gm.TestEvent(cell, formula);
        }
        benchmark::DoNotOptimize(selected);
    }
    state.SetItemsProcessed(state.iterations() * kSample);
    state.counters["events_per_s"] = benchmark::Counter(double(kSample), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FormulaPerEvent)->Unit(benchmark::kMillisecond);

// Rasterises a gate that belongs to no manager. Its 25 outer vertices at radius 120 alternate with
// 25 inner ones at 72, so the star stays within 8 to 248 of the 256 cells.
void BM_PolygonRaster50(benchmark::State &state)
{
    Tgate gate;
    gate.Setbitsize(256);
    gate.gatetype = gt_polygon;
    gate.Points = Polygon(50, 128, 128, 120);
    for (auto _ : state) {
        gate.BuildGateBits();
        // The raster is written into the gate and nothing is returned, so this makes the compiler
        // treat those writes as observed.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PolygonRaster50)->Unit(benchmark::kMicrosecond);

} // namespace
