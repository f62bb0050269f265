// Batch export of 20 generated files of 1,000,000 events x 8 parameters through a gate
// formula, to FCS and to text, with and without the progress feedback. Reported as files per
// second; the feedback's cost is the difference between the two runs of a format.

#include "analysis/gates/gate_manager.h"
#include "batch/run/batch_data_export.h"
#include "fcsdata/fcs_manager.h"
#include "bench/support/sample_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kFiles = 20;
constexpr qint64 kEvents = 1000000;
constexpr int kParams = 8;

// One generated file, linked under 20 names (the sources must differ by name only).
struct Sources
{
    QTemporaryDir dir;
    QStringList names;
    Sources()
    {
        const QString data = QDir(dir.path()).filePath(QStringLiteral("sample.data"));
        bench::WriteSampleFile(data, 0, kParams, kEvents, {});
        QDir(dir.path()).mkdir(QStringLiteral("out"));
        for (int i = 0; i < kFiles; ++i) {
            const QString name = QDir(dir.path()).filePath(QStringLiteral("s%1.fcs").arg(i));
            QFile::link(data, name);
            names << name;
        }
    }
};

Sources &SharedSources()
{
    static Sources sources;
    return sources;
}

struct Counting final : IBatchExportProgress
{
    int64_t calls = 0;
    bool Continue(double) override
    {
        ++calls;
        return true;
    }
};

void BatchExport(benchmark::State &state, uint8_t recType, bool feedback)
{
    Sources &sources = SharedSources();
    TfcsManager files;
    tgatemanager gates;
    // A rectangle on parameters 1 and 2 that roughly half the events pass.
    gates.CreateRectangleGate(1, 1, 2, false, false, TRect::FromLTRB(0, 0, 128, 255), nullptr);
    TExportDataInfo common;
    common.recType = recType;
    common.separator = QLatin1Char('\t');
    common.firstCell = 1;
    common.lastCell = int32_t(kEvents);
    common.bitsToSave = -1;
    common.regionFormula = QStringLiteral("1");
    for (int p = 1; p <= kParams; ++p)
        common.params.AddInt(p);
    const QString out = QDir(sources.dir.path()).filePath(QStringLiteral("out"));
    Counting counting;
    for (auto _ : state) {
        TBatchDataExport run(files, gates);
        run.Prepare(sources.names, out, recType == TExportDataInfo::ek_Text ? "txt" : "fcs", common, true);
        run.Run(feedback ? &counting : nullptr);
    }
    state.counters["files/s"] = benchmark::Counter(double(kFiles) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["feedback calls"] = double(counting.calls);
}

} // namespace

BENCHMARK_CAPTURE(BatchExport, fcs, TExportDataInfo::ek_Fcs, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BatchExport, fcs_feedback, TExportDataInfo::ek_Fcs, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BatchExport, text, TExportDataInfo::ek_Text, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BatchExport, text_feedback, TExportDataInfo::ek_Text, true)->Unit(benchmark::kMillisecond)->UseRealTime();
