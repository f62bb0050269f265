// Compensating a whole data file of 1,000,000 events x 16 parameters in one pass
// (Tfcs::SetCompensation after a change of the set): events per second.
//
// Parameters 1 and 2 are linear scatter, 3 to 16 fluorescence. The sets: every fluorescence
// parameter corrected by all 13 others (a full spillover matrix, 182 terms, as the automatic
// calculator produces it) or by its two neighbours (26 terms); on 10-bit logarithmic (four
// decades) or 18-bit linear parameters; with and without dither. On one thread and on all.

#include "analysis/compensation/compensation.h"
#include "analysis/compensation/dither_generator.h"
#include "bench/support/numpy_dump.h"
#include "bench/support/threads.h"
#include "fcsdata/fcs_file.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <random>

namespace
{

constexpr int kParams = 16;
constexpr int kEvents = 1000000;

std::unique_ptr<Tfcs> MakeFile(int32_t bits, Tscale fluorescence)
{
    auto fcs = std::make_unique<Tfcs>();
    for (int p = 0; p < kParams; ++p) {
        auto parm = std::make_unique<TFCSDataParm>();
        parm->RangeBits = bits;
        parm->Bits = bits <= 16 ? 16 : 32;
        parm->Scale = p < 2 ? scl_lin : fluorescence;
        parm->Count = kEvents;
        fcs->Parameters.Add(std::move(parm));
    }
    fcs->ParamCount = kParams;
    fcs->EventCount = kEvents;
    fcs->AllocateValues(kEvents, kParams, bits <= 16 ? 1 : 2);
    std::mt19937 random(42);
    std::uniform_int_distribution<int32_t> channel(0, (1 << bits) - 1);
    for (int p = 0; p < kParams; ++p)
        for (int e = 0; e < kEvents; ++e)
            fcs->Values.Set(e, p, channel(random));
    fcs->UpdateRanges();
    fcs->UpdateScales();
    fcs->CalcAllGateValues();
    return fcs;
}

void FillSet(tCompensation &set, bool full)
{
    for (int t = 3; t <= kParams; ++t)
        for (int s = 3; s <= kParams; ++s)
            if (s != t && (full || s == t - 1 || s == t + 1 || (t == 3 && s == 5) || (t == kParams && s == t - 2)))
                set.SetItem(TTargetParm(t), TSourceParm(s), 0.01 + 0.002 * ((t * 7 + s) % 11), true);
}

// For numpy: the values, each parameter's range bits and decades, the factors (target, source)
// and our compensated values.
void Dump(const char *name, const Tfcs &fcs, int32_t bits, Tscale fluorescence, bool full)
{
    if (!numpy_dump::Wanted())
        return;
    const QString prefix = QStringLiteral("comp_") + QLatin1String(name);
    std::string text = "events " + std::to_string(kEvents) + "\nparams " + std::to_string(kParams) + "\n";
    std::vector<double> factors(kParams * kParams, 0.0);
    tCompensation set;
    FillSet(set, full);
    for (const auto &item : set.CompColl())
        factors[size_t(item->TargetParm - 1) * kParams + size_t(item->SourceParm - 1)] = item->SubPerc;
    for (int p = 0; p < kParams; ++p) {
        const int decades = p < 2 ? 0 : fluorescence == scl_log4 ? 4 : fluorescence == scl_log3 ? 3 : 0;
        text += "param" + std::to_string(p + 1) + " " + std::to_string(bits) + " " + std::to_string(decades) + "\n";
        if (bits <= 16) {
            numpy_dump::Array(prefix + QStringLiteral("_values%1").arg(p + 1), "u16", fcs.Values.Column16(p), kEvents);
            numpy_dump::Array(prefix + QStringLiteral("_ours%1").arg(p + 1), "u16", fcs.CompValues.Column16(p), kEvents);
        } else {
            numpy_dump::Array(prefix + QStringLiteral("_values%1").arg(p + 1), "i32", fcs.Values.Column32(p), kEvents);
            numpy_dump::Array(prefix + QStringLiteral("_ours%1").arg(p + 1), "i32", fcs.CompValues.Column32(p), kEvents);
        }
    }
    numpy_dump::Array(prefix + "_factors", "f64", factors.data(), factors.size());
    numpy_dump::Text(prefix, text);
}

void Compensate(benchmark::State &state, const char *name, int32_t bits, Tscale scale, bool full, double dither)
{
    static std::unique_ptr<Tfcs> files[2];
    auto &fcs = files[bits > 16 ? 1 : 0];
    if (!fcs)
        fcs = MakeFile(bits, scale);
    tCompensation set;
    FillSet(set, full);
    TDitherGenerator generator(1);
    set.SetDitherGenerator(&generator);
    const parallel::ScopedThreadCount threads(ThreadsOf(state));
    for (auto _ : state) {
        set.SetRandomVal(dither); // a change: the file recomputes
        fcs->SetCompensation(&set);
        benchmark::DoNotOptimize(fcs->CompValues.Column16(3));
    }
    if (ThreadsOf(state) == 1 && dither == 0)
        Dump(name, *fcs, bits, scale, full);
    fcs->SetCompensation(nullptr);
    state.SetItemsProcessed(state.iterations() * kEvents);
    state.counters["terms"] = set.CompColl().Count();
}

} // namespace

BENCHMARK_CAPTURE(Compensate, log10bit_full_matrix, "log10bit_full_matrix", 10, scl_log4, true, 0.0)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(OneAndAllThreads);
BENCHMARK_CAPTURE(Compensate, log10bit_full_matrix_dither, "log10bit_full_matrix_dither", 10, scl_log4, true, 1.0)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(OneAndAllThreads);
BENCHMARK_CAPTURE(Compensate, log10bit_neighbours, "log10bit_neighbours", 10, scl_log4, false, 0.0)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(OneAndAllThreads);
BENCHMARK_CAPTURE(Compensate, lin18bit_full_matrix, "lin18bit_full_matrix", 18, scl_lin, true, 0.0)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(OneAndAllThreads);
BENCHMARK_CAPTURE(Compensate, lin18bit_neighbours, "lin18bit_neighbours", 18, scl_lin, false, 0.0)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(OneAndAllThreads);
