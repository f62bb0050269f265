// Populating overlays of 10,000,000 events through a two-gate formula: a 1D overlay of 1024
// channels at 256 display bins with log re-binning, and a 2D overlay at 256 x 256 with one
// smoothing pass. Each figure includes the bulk gate evaluation; the kernel figures bin
// through a membership computed beforehand. Events per second, on one thread and on all.

#include "analysis/overlays/bin_kernels.h"
#include "analysis/gates/gate_event_columns.h"
#include "analysis/gates/gate_manager.h"
#include "analysis/overlays/overlay_1d.h"
#include "analysis/overlays/overlay_2d.h"
#include "analysis/overlays/overlay_sources.h"
#include "bench/support/numpy_dump.h"
#include "bench/support/threads.h"
#include "fcsdata/fcs_file.h"

#include <QBuffer>
#include <QByteArray>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <random>

namespace {

constexpr int kParams = 3;
constexpr int kEvents = 10000000;

// Builds the text segment of an FCS file with '/' as the delimiter. Its length depends on the
// digits of the two offsets, which is why the constructor of Fixture calls it repeatedly. The byte
// order 1,2,3,4 means least significant byte first and has to agree with how Data writes its
// values.
QByteArray Text(qint64 dataStart, qint64 dataEnd)
{
    QByteArray t = "/$BYTEORD/1,2,3,4/$DATATYPE/I/$MODE/L/$PAR/" + QByteArray::number(kParams) + "/$TOT/" +
                   QByteArray::number(kEvents) + "/$BEGINDATA/" + QByteArray::number(dataStart) + "/$ENDDATA/" +
                   QByteArray::number(dataEnd) + "/";
    for (int p = 1; p <= kParams; ++p) {
        const QByteArray n = QByteArray::number(p);
        // For p = 1 this adds "$P1B/16/$P1R/1024/$P1N/FL1/$P1E/0,0/": 16 bits stored, 1024
        // channels, linear. The logarithmic scale of the 1D benchmark is set on the overlay, not
        // in the file.
        t += "$P" + n + "B/16/$P" + n + "R/1024/$P" + n + "N/FL" + n + "/$P" + n + "E/0,0/";
    }
    return t;
}

// Two populations, as a stained sample has, so that the gates select a real share.
QByteArray Data()
{
    std::mt19937 rng(42);
    std::normal_distribution<float> low(300, 120), high(700, 110);
    std::bernoulli_distribution pick(0.4);
    // Two bytes for each value: 10,000,000 x 3 x 2 = 60,000,000 bytes.
    QByteArray data(qint64(kEvents) * kParams * 2, '\0');
    char *out = data.data();
    // Values follow each other event by event. Each one picks its population independently, so the
    // parameters of an event are not correlated.
    for (qint64 i = 0; i < qint64(kEvents) * kParams; ++i) {
        const float v = pick(rng) ? high(rng) : low(rng);
        // Rounded and held to the 1024 channels declared in the text, then stored low byte first:
        // 700.4 becomes 700, which is 0x2BC, written as 0xBC and 0x02.
        const int c = std::clamp(int(std::lround(v)), 0, 1023);
        *out++ = char(c & 0xFF);
        *out++ = char(c >> 8);
    }
    return data;
}

// Acts as the overlays' file source with a single file, known as id 1. Overlays keep pointers to
// this object and its gate manager, and GetFcsID compares addresses, so it must stay where it was
// built.
struct Fixture : IOverlayFcsSource
{
    Fixture()
    {
        const QByteArray data = Data();
        qint64 dataStart = 0;
        QByteArray text;
        // The text states where the data start, and that offset depends on the length of the text,
        // so it is found by repetition. The first pass, with offset 0, gives 198 characters and a
        // start of 256. The second has two more digits, hence 200 characters and 258. The third
        // confirms 258, so text and header agree.
        for (int i = 0; i < 3; ++i) {
            text = Text(dataStart, dataStart + data.size() - 1);
            dataStart = 58 + text.size();
        }
        // Each header offset takes exactly 8 characters: 10 for the version plus 6 x 8 gives the
        // 58 at which the text begins. Padding does not shorten a longer number, so the last data
        // offset, 60,000,257 here, must stay below 100,000,000 if kEvents is raised.
        const auto field = [](qint64 v) { return QByteArray::number(v).rightJustified(8, ' '); };
        QByteArray bytes = "FCS3.0    " + field(58) + field(58 + text.size() - 1) + field(dataStart) +
                           field(dataStart + data.size() - 1) + field(0) + field(0) + text + data;
        // The buffer reads the array in place, so bytes has to live until loading is done.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        fcs.LoadFromStream(buffer, false);
        // The rectangle spans the full height, so it selects on parameter 1 alone. The marker gate
        // works on parameter 3.
        gm.CreateRectangleGate(1, 1, 2, false, false, TRect::FromLTRB(110, 0, 256, 256), nullptr);
        gm.CreateMarkerGate(2, 3, nullptr, false, 20, 240);
    }
    Tfcs *FindFcsByID(int32_t id) const override { return id == 1 ? const_cast<Tfcs *>(&fcs) : nullptr; }
    int32_t GetFcsID(const Tfcs *f) const override { return f == &fcs ? 1 : -1; }

    Tfcs fcs;
    tgatemanager gm;
};

Fixture &Data10M()
{
    // Created on first use and kept to the end of the process, so the benchmarks share one loaded
    // file. Each calls this before its loop, which keeps generation and loading out of the timing.
    static Fixture f;
    return f;
}

TUserOptions *Options()
{
    static int placeholder;
    return reinterpret_cast<TUserOptions *>(&placeholder);
}

void BM_Overlay1D_TwoGates_1024to256_Log(benchmark::State &state)
{
    Fixture &f = Data10M();
    const parallel::ScopedThreadCount threads(ThreadsOf(state));
    T1DFcsOverlay o;
    o.SetFcsManager(&f);
    o.SetGateManager(&f.gm);
    o.UserOptions = Options();
    o.Setfcsid(1);
    o.SetxParm(1);
    o.restodisp = 256;
    o.SetxScale(scl_log4);
    o.SetGateStr("1 A 2");
    for (auto _ : state) {
        // Marked as changed before each Populate, so that every iteration measures a recomputation
        // and not a result kept from the last one.
        o.dirty = true;
        o.Populate();
        benchmark::DoNotOptimize(o.Total);
    }
    // Shows that the gates let a real share of the events through; a figure near zero would make
    // the timing meaningless.
    state.counters["passed"] = double(o.GatedEventCount());
    state.SetItemsProcessed(state.iterations() * kEvents);
}

void BM_Overlay2D_TwoGates_256x256_Smoothed(benchmark::State &state)
{
    Fixture &f = Data10M();
    const parallel::ScopedThreadCount threads(ThreadsOf(state));
    T2DFcsOverlay o;
    o.SetFcsManager(&f);
    o.SetGateManager(&f.gm);
    o.UserOptions = Options();
    o.Setfcsid(1);
    o.Setxparm(1);
    o.Setyparm(3);
    o.restodisp = 256;
    o.SetSmoothing(1);
    o.Setgatestr("1 A 2");
    o.setShowType(sdShow100, 0, 0);
    for (auto _ : state) {
        o.dirty = true;
        o.Populate();
        benchmark::DoNotOptimize(o.Total);
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}

// The same formula as in the overlay benchmarks, evaluated before the kernels' loops, so that
// their figures leave out the gating but bin the same events.
TEventBitSet Membership(const Fixture &f, const TGateEventColumns &columns)
{
    return f.gm.EvaluateFormulaBulk(f.gm.CompileFormula("1 A 2"), columns);
}

// For numpy: the columns binned, the membership, the bin of every 16-bit value and our counts.
void Dump(const char *name, const TGateEventColumns &columns, const TEventBitSet &bits,
          std::initializer_list<std::pair<int, TChannelScaling>> axes, const std::vector<int64_t> &counts)
{
    if (!numpy_dump::Wanted())
        return;
    const QString prefix = QString::fromLatin1(name);
    numpy_dump::Array(prefix + "_membership", "u64", bits.Words(), bits.WordCount());
    int axis = 0;
    // The file names count axes while param is the column index: {0, s}, {2, s} writes columns 0
    // and 2 as _values0 and _values1. The columns must be 16 bits wide, as the cast below assumes.
    for (const auto &[param, scaling] : axes) {
        const auto &column = columns.Params[size_t(param)];
        numpy_dump::Array(prefix + QStringLiteral("_values%1").arg(axis), "u16",
                          static_cast<const uint16_t *>(column.values), size_t(kEvents));
        // Covers every 16-bit value, so a reader can index the table directly with the raw column.
        std::vector<uint16_t> lut(65536);
        for (int v = 0; v < 65536; ++v)
            lut[size_t(v)] = uint16_t(scaling.Bin(v));
        numpy_dump::Array(prefix + QStringLiteral("_lut%1").arg(axis++), "u16", lut.data(), lut.size());
    }
    numpy_dump::Array(prefix + "_counts", "i64", counts.data(), counts.size());
}

// The binning alone, through a membership computed once.
void BM_Kernel1D_Log(benchmark::State &state)
{
    Fixture &f = Data10M();
    const parallel::ScopedThreadCount threads(ThreadsOf(state));
    const TGateEventColumns columns = TGateEventColumns::FromFcs(f.fcs);
    const TEventBitSet bits = Membership(f, columns);
    const TChannelScaling s = MakeChannelScaling(1024, 256, 8, 4);
    std::vector<int64_t> bins(256);
    for (auto _ : state) {
        // Cleared in every pass, so that the dumped bins hold the counts of one pass and not a sum
        // over the iterations. The clearing is part of the timed work.
        std::fill(bins.begin(), bins.end(), 0);
        CountEvents1D({columns.Params[0].values, columns.Params[0].width}, {bits.Words(), 0, kEvents}, s, bins.data());
        benchmark::DoNotOptimize(bins.data());
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
    if (ThreadsOf(state) == 1)
        Dump("bin1d", columns, bits, {{0, s}}, bins);
}

void BM_Kernel2D(benchmark::State &state)
{
    Fixture &f = Data10M();
    const parallel::ScopedThreadCount threads(ThreadsOf(state));
    const TGateEventColumns columns = TGateEventColumns::FromFcs(f.fcs);
    const TEventBitSet bits = Membership(f, columns);
    const TChannelScaling s = MakeChannelScaling(1024, 256, 8, 0);
    // One flat array of 65,536 counters, 512 KB, cleared and filled again in each iteration.
    std::vector<int64_t> m(256 * 256);
    for (auto _ : state) {
        std::fill(m.begin(), m.end(), 0);
        // Columns 0 and 2 are parameters 1 and 3, the pair the 2D overlay benchmark displays.
        CountEvents2D({columns.Params[0].values, columns.Params[0].width},
                      {columns.Params[2].values, columns.Params[2].width}, {bits.Words(), 0, kEvents}, s, s, m.data());
        benchmark::DoNotOptimize(m.data());
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
    if (ThreadsOf(state) == 1)
        Dump("bin2d", columns, bits, {{0, s}, {2, s}}, m);
}

// Times the gating alone. Set beside the kernel figures, it shows how much of an overlay's time
// goes into the formula and how much into the binning. Compiling the formula is left out.
void BM_GateFormulaBulk(benchmark::State &state)
{
    Fixture &f = Data10M();
    const parallel::ScopedThreadCount threads(ThreadsOf(state));
    const TGateEventColumns columns = TGateEventColumns::FromFcs(f.fcs);
    const tgateinstarr compiled = f.gm.CompileFormula("1 A 2");
    for (auto _ : state) {
        const TEventBitSet bits = f.gm.EvaluateFormulaBulk(compiled, columns);
        benchmark::DoNotOptimize(bits.Words());
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}

} // namespace

BENCHMARK(BM_Overlay1D_TwoGates_1024to256_Log)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(OneAndAllThreads);
BENCHMARK(BM_Overlay2D_TwoGates_256x256_Smoothed)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(OneAndAllThreads);
BENCHMARK(BM_Kernel1D_Log)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(OneAndAllThreads);
BENCHMARK(BM_Kernel2D)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(OneAndAllThreads);
BENCHMARK(BM_GateFormulaBulk)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(OneAndAllThreads);
