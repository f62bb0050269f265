// Saving and re-reading FCS files of 1,000,000 events x 16 parameters (16-bit integers and
// floats), in MB per second of the file; delimited-text export of 1,000,000 events x 8
// parameters in lines per second.

#include "fcsdata/fcs_writer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>

namespace {

// Events in each test file: it sets the event count, the rows of the value table and the factor
// that turns iterations into events or lines per second.
constexpr qint32 kEvents = 1000000;

// Builds the file in memory, so callers run it before their timed loops. The range is a power of
// two that matches RangeBits: 1024 is 2^10 and 262144 is 2^18. The fixed seed gives the same
// values on each run, and the float files hold whole numbers too.
std::unique_ptr<Tfcs> MakeFile(qint32 params, bool isFloat)
{
    auto fcs = std::make_unique<Tfcs>();
    fcs->EventCount = kEvents;
    fcs->InitNew(params, isFloat ? 32 : 16);
    const qint32 range = isFloat ? 262144 : 1024;
    // Keywords number the parameters from 1, while Parameters.Get counts from 0, hence n - 1.
    for (qint32 n = 1; n <= params; ++n) {
        fcs->SetKeywordValue(QStringLiteral("$P%1R").arg(n), QString::number(range));
        fcs->SetKeywordValue(QStringLiteral("$P%1N").arg(n), QStringLiteral("FL%1").arg(n));
        fcs->Parameters.Get(n - 1)->RangeBits = isFloat ? 18 : 10;
    }
    if (isFloat)
        fcs->SetKeywordValue(QStringLiteral("$DATATYPE"), QStringLiteral("F"));
    fcs->Version = 2;
    fcs->AllocateValues(kEvents, params, isFloat ? sw_32 : sw_16);
    std::mt19937 random(42);
    // The upper bound is inclusive, so range - 1 keeps each value below the $PnR written above.
    std::uniform_int_distribution<qint32> value(0, range - 1);
    for (qint32 p = 0; p < params; ++p)
        for (qint32 e = 0; e < kEvents; ++e)
            fcs->Values.Set(e, p, value(random));
    fcs->UpdateRanges();
    fcs->CalcAllGateValues();
    return fcs;
}

// The folder is made on the first call, shared by the later ones and removed when the program
// ends. It lies under the working directory, so that directory's file system sets the disk speed
// measured.
QString BenchFolder()
{
    static QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench_fcs_write_XXXXXX"));
    return dir.path();
}

void Write(benchmark::State &state, bool isFloat)
{
    const auto fcs = MakeFile(16, isFloat);
    const QString path = BenchFolder() + (isFloat ? "/float.fcs" : "/int16.fcs");
    for (auto _ : state)
        fcs->SaveToFile(path, true);
    // Each pass overwrites the same path, so the size of one file times the iterations gives the
    // bytes written.
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
    state.counters["events/s"] = benchmark::Counter(double(state.iterations()) * kEvents, benchmark::Counter::kIsRate);
}

// The file assembled and handed to a device that keeps nothing: what the writer itself
// costs, the counterpart of reading from the page cache. A save to disk adds the disk's
// bandwidth and the sync that makes the save safe.
void Encode(benchmark::State &state, bool isFloat)
{
    const auto fcs = MakeFile(16, isFloat);
    QFile sink(QStringLiteral("/dev/null"));
    sink.open(QIODevice::WriteOnly);
    QBuffer once;
    once.open(QIODevice::WriteOnly);
    // The null device keeps nothing to measure, so one untimed save into a buffer supplies the
    // size of the file.
    fcs->SaveToStream(once);
    for (auto _ : state)
        fcs->SaveToStream(sink);
    state.SetBytesProcessed(state.iterations() * once.size());
}

void Read(benchmark::State &state, bool isFloat)
{
    const QString path = BenchFolder() + (isFloat ? "/float_read.fcs" : "/int16_read.fcs");
    MakeFile(16, isFloat)->SaveToFile(path, true);
    for (auto _ : state) {
        // A new object for each pass makes every load start from an empty file object; its
        // destruction falls inside the timed loop.
        Tfcs fcs;
        benchmark::DoNotOptimize(fcs.LoadFromFile(path, false));
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
    state.counters["events/s"] = benchmark::Counter(double(state.iterations()) * kEvents, benchmark::Counter::kIsRate);
}

void BM_WriteInt16(benchmark::State &state) { Write(state, false); }
void BM_ReadInt16(benchmark::State &state) { Read(state, false); }
void BM_EncodeInt16(benchmark::State &state) { Encode(state, false); }
void BM_EncodeFloat(benchmark::State &state) { Encode(state, true); }
void BM_WriteFloat(benchmark::State &state) { Write(state, true); }
void BM_ReadFloat(benchmark::State &state) { Read(state, true); }

void BM_ExportText(benchmark::State &state)
{
    const auto fcs = MakeFile(8, false);
    tintlist params;
    // The list holds parameter numbers counted from 1, as in the keywords.
    for (qint32 n = 1; n <= 8; ++n)
        params.AddInt(n);
    const QString path = BenchFolder() + "/export.txt";
    for (auto _ : state)
        fcs->ExportText(path, params, 1, kEvents, QLatin1Char('\t'));
    state.SetItemsProcessed(state.iterations() * kEvents);
    state.counters["lines/s"] = benchmark::Counter(double(state.iterations()) * kEvents, benchmark::Counter::kIsRate);
}

// Wall-clock time drives the rates here; CPU time would leave out the waiting for the disk.
BENCHMARK(BM_WriteInt16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadInt16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EncodeInt16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteFloat)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadFloat)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EncodeFloat)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportText)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
