// Parameter math over 1,000,000 events of a 16-parameter file: the formula
// "log10(P1) * P2 / (P3 + 1)" evaluated into a new parameter (reading the columns, muparser's
// evaluation, result checks, the new parameter stored), and the formula's evaluation alone.
// Both in events per second.

#include "analysis/parammath/math_formula.h"
#include "analysis/parammath/math_manager.h"
#include "fcsdata/fcs_file.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr qint32 kEvents = 1000000;
constexpr qint32 kParams = 16;
const QString kFormula = QStringLiteral("log10(P1) * P2 / (P3 + 1)");

std::unique_ptr<Tfcs> MakeFile()
{
    auto fcs = std::make_unique<Tfcs>();
    fcs->EventCount = kEvents;
    fcs->InitNew(kParams, 16);
    for (qint32 n = 1; n <= kParams; ++n) {
        // The keyword and RangeBits describe the same range and must agree: 1024 channels are 10
        // bits. Parameter numbers start at 1, positions in the list at 0.
        fcs->SetKeywordValue(QStringLiteral("$P%1R").arg(n), QStringLiteral("1024"));
        fcs->Parameters.Get(n - 1)->RangeBits = 10;
    }
    fcs->AllocateValues(kEvents, kParams, sw_16);
    std::mt19937 random(42);
    // Starting at 1 keeps the formula finite: log10(P1) is at least 0 and P3 + 1 at least 2. With
    // P1 = 100, P2 = 50 and P3 = 4 the result is 2 * 50 / 5 = 20.
    std::uniform_int_distribution<qint32> value(1, 1023);
    for (qint32 p = 0; p < kParams; ++p)
        for (qint32 e = 0; e < kEvents; ++e)
            fcs->Values.Set(e, p, value(random));
    fcs->UpdateRanges();
    fcs->CalcAllGateValues();
    return fcs;
}

void FormulaIntoNewParameter(benchmark::State &state)
{
    const auto fcs = MakeFile();
    TMathManager manager;
    TMathItem item;
    item.useFormulaStrings = true;
    item.SetformulaStrings({kFormula});
    for (auto _ : state) {
        manager.EvaluateItem(*fcs, item, nullptr);
        // Each evaluation appends a parameter. It is removed again with the clock stopped, so
        // every iteration starts from 16 parameters; otherwise the file would grow by a column
        // each time. ParamCount is the number of the last parameter, the one just added.
        state.PauseTiming();
        fcs->DeleteParameter(fcs->ParamCount);
        state.ResumeTiming();
    }
    state.counters["events/s"] = benchmark::Counter(double(state.iterations()) * kEvents, benchmark::Counter::kIsRate);
}
BENCHMARK(FormulaIntoNewParameter)->Unit(benchmark::kMillisecond)->UseRealTime();

void FormulaEvaluationOnly(benchmark::State &state)
{
    TMathFormula formula;
    formula.Compile(kFormula);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> value(1, 1023);
    // The inputs are filled once, one chunk for each parameter the formula uses, and every call
    // below reads them again. No column reading enters the figure.
    for (std::size_t i = 0; i < formula.Parameters().size(); ++i)
        for (int e = 0; e < TMathFormula::kChunk; ++e)
            formula.Input(int(i))[e] = value(random);
    std::vector<double> out(TMathFormula::kChunk);
    for (auto _ : state) {
        // The last call takes what remains when kChunk does not divide kEvents. Each chunk
        // overwrites out, which therefore needs room for one chunk only.
        for (qint32 first = 0; first < kEvents; first += TMathFormula::kChunk)
            formula.Evaluate(std::min(TMathFormula::kChunk, kEvents - first), out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["events/s"] = benchmark::Counter(double(state.iterations()) * kEvents, benchmark::Counter::kIsRate);
}
BENCHMARK(FormulaEvaluationOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
