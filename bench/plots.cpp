// Plots brought up to date after a gate change: the polygon gate 1 is replaced, the plots are
// told (ApplyGateList, UsesAnyGate), their events read ahead (binning of 1,000,000 events
// through the formula "1", one task per plot), then each plot is rebuilt (the series) and drawn
// at 400 x 300 pixels into its picture, one after the other, as the layout does it. One
// synthetic list-mode file of 8 parameters (16 bit, range 1024, parameters 5 to 8 recorded on
// four decades). Milliseconds per update; events per second; on one thread and on all.

#include "analysis/gates/gate_manager.h"
#include "bench/support/threads.h"
#include "document/read_ahead_update.h"
#include "fcsdata/fcs_file.h"
#include "fcsdata/fcs_manager.h"
#include "pageobjects/plot_1d_fcs_core_form.h"
#include "pageobjects/plot_2d_fcs_core_form.h"
#include "pageobjects/useroptions/user_options.h"
#include "tests/support/fake_layout.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPicture>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

namespace {

// Parameters above half of this count, 5 to 8 here, are the logarithmic ones. Text and Plot2D
// derive that split from the constant, while Histogram names parameter 5 outright, so a change
// here must keep the two in step.
constexpr int kParams = 8;
constexpr int kEvents = 1000000;

// Builds the keyword segment with '/' as delimiter, so no value in it may contain a slash. The
// offsets are written as plain digits, which makes the length of the result depend on them;
// SyntheticFile has to settle that.
QByteArray Text(qint64 dataStart, qint64 dataEnd)
{
    QByteArray t = "/$BYTEORD/1,2,3,4/$DATATYPE/I/$MODE/L/$FIL/bench/$PAR/" + QByteArray::number(kParams) +
                   "/$TOT/" + QByteArray::number(kEvents) + "/$BEGINDATA/" + QByteArray::number(dataStart) +
                   "/$ENDDATA/" + QByteArray::number(dataEnd) + "/";
    for (int p = 1; p <= kParams; ++p) {
        const QByteArray n = QByteArray::number(p);
        t += "$P" + n + "B/16/$P" + n + "R/1024/$P" + n + "N/P" + n + "/$P" + n + "E/" +
             (p > kParams / 2 ? "4,0" : "0,0") + "/";
    }
    return t;
}

// Two populations per parameter, as a stained sample has.
QByteArray Data()
{
    // The fixed seed gives every run of a build the same events, so timings and the "binned"
    // counter stay comparable.
    std::mt19937 rng(42);
    std::normal_distribution<float> low(300, 120), high(700, 110);
    std::bernoulli_distribution pick(0.4);
    QByteArray data(qint64(kEvents) * kParams * 2, '\0');
    char *out = data.data();
    for (qint64 i = 0; i < qint64(kEvents) * kParams; ++i) {
        const float v = pick(rng) ? high(rng) : low(rng);
        // The tails of both distributions reach past the 1024 channels, so values are clamped to
        // 0..1023 before they are stored. Bytes go out low first, matching $BYTEORD 1,2,3,4:
        // channel 700 (0x2BC) becomes BC, then 02.
        const int c = std::clamp(int(std::lround(v)), 0, 1023);
        *out++ = char(c & 0xFF);
        *out++ = char(c >> 8);
    }
    return data;
}

// Assembles a complete FCS file in memory and loads it through the normal stream reader, so no
// file on disk is needed; the FileName set afterwards is only a label.
std::unique_ptr<Tfcs> SyntheticFile()
{
    const QByteArray data = Data();
    qint64 dataStart = 0;
    QByteArray text;
    // The text holds the data offset, and the data starts after the text, so the two are iterated
    // until they agree. Round one writes offset 0 and gets 380 characters, giving 438; round two
    // has two more digits, 382 characters, giving 440; round three repeats 440.
    for (int i = 0; i < 3; ++i) {
        text = Text(dataStart, dataStart + data.size() - 1);
        dataStart = 58 + text.size();
    }
    // Header offsets are exactly 8 characters wide. rightJustified does not cut longer numbers, so
    // an offset above 99,999,999 would shift the fields after it; the last data byte is at
    // 16,000,439 here.
    const auto field = [](qint64 v) { return QByteArray::number(v).rightJustified(8, ' '); };
    // The version with its blanks takes 10 bytes and the six fields 48, which is where the 58 for
    // the start of the text comes from. The two zeros say that there is no analysis segment.
    QByteArray bytes = "FCS3.0    " + field(58) + field(58 + text.size() - 1) + field(dataStart) +
                       field(dataStart + data.size() - 1) + field(0) + field(0) + text + data;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    auto fcs = std::make_unique<Tfcs>();
    fcs->LoadFromStream(buffer, false);
    fcs->FileName = QStringLiteral("/bench/synthetic.fcs");
    return fcs;
}

// The surroundings the plots need: layout, file manager with one file, gate manager and user
// options. The members point at each other and the plots point at them, so the object must stay in
// place and outlive every plot.
struct Layout
{
    Layout()
    {
        static int argc = 1;
        static char name[] = "bench_plots";
        static char *argv[] = {name, nullptr};
        // The platform is read when the application is constructed, so this has to come first;
        // offscreen lets the benchmark run without a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication app(argc, argv);
        user.SetDefaults();
        layout.userOptions = &user;
        layout.gates = &gates;
        layout.fcsManager = &files;
        TFCSitem &item = files.FcsItemCollection.Add();
        item.SetFcs(SyntheticFile());
        // BindFiles refers to the file by the literal ID 1, so this item must be the first to draw
        // an ID.
        item.InternalID = files.InternalIDManager.NextID();
        item.RefCount = 1;
        ReplacePolygon(0);
    }

    // Puts a slightly moved polygon under gate number 1. Consecutive steps differ, as the shift
    // runs through 0..7 and starts over: step 9 gives shift 1 and the corners (41,30), (200,41),
    // (180,220), (50,189).
    void ReplacePolygon(int step)
    {
        const int s = step % 8;
        gates.CreatePolygonGate(1, 1, 2, false, false, {{40 + s, 30}, {200, 40 + s}, {180, 220}, {50, 190 - s}}, nullptr);
    }

    // A histogram of parameter 5 gated by the formula "1". The axis is set to four decades because
    // that parameter is recorded so.
    std::unique_ptr<Tcoreform> Histogram()
    {
        auto plot = std::make_unique<TPlot1DFcsCoreForm>();
        Prepare(*plot);
        auto overlay = std::make_unique<T1DFcsOverlay>();
        Bind(*overlay);
        overlay->SetxParm(5);
        overlay->SetGateStr(QStringLiteral("1"));
        plot->plotOptionsFcs.Setxscale(scl_log4);
        bool changed = true;
        plot->addoverlay(std::move(overlay), changed, nullptr, false);
        return plot;
    }

    // Makes a plot of the given kind with one gated overlay. Only x decides whether both axes
    // become logarithmic, so x and y must come from the same half of the parameters, as 5,6 and
    // 1,2 do.
    std::unique_ptr<Tcoreform> Plot2D(T2dtype kind, int32_t x, int32_t y)
    {
        auto plot = std::make_unique<TPlot2dFcsCoreForm>();
        Prepare(*plot);
        ApplyTwoDKindDefaults(*plot, kind, &user);
        plot->SetCellWindow(sdShow100, 1, 2000, true);
        auto overlay = std::make_unique<T2DFcsOverlay>();
        Bind(*overlay);
        overlay->Setxparm(x);
        overlay->Setyparm(y);
        overlay->Setgatestr(QStringLiteral("1"));
        if (x > kParams / 2) {
            plot->plotOptionsFcs.Setxscale(scl_log4);
            plot->plotOptionsFcs.Setyscale(scl_log4);
        }
        bool changed = true;
        plot->AddOverlay(std::move(overlay), changed, nullptr);
        return plot;
    }

    // One gate change as the layout passes it on: the plots that use the gate update.
    void GateChanged(std::vector<std::unique_ptr<Tcoreform>> &plots, int step)
    {
        // The gate is replaced before the plots are asked and rebuilt, so that they read the
        // events through the new polygon.
        ReplacePolygon(step);
        tintlist numbers;
        numbers.AddInt(1);
        std::vector<Tcoreform *> toUpdate;
        for (auto &plot : plots) {
            bool uses = false;
            if (auto *h = dynamic_cast<TPlot1DFcsCoreForm *>(plot.get()))
                uses = h->ApplyGateList(numbers, true);
            else if (auto *p = dynamic_cast<TPlot2dFcsCoreForm *>(plot.get()))
                uses = p->UsesAnyGate(numbers, true);
            if (uses)
                toUpdate.push_back(plot.get());
        }
        // The plots go in as one batch, which lets their events be read ahead together. Calling
        // this for one plot at a time would measure something else.
        UpdateContentsReadingAhead(toUpdate);
        for (auto &plot : plots) {
            QPicture picture;
            plot->getMetafile(picture, nullptr);
            benchmark::DoNotOptimize(picture.size());
        }
    }

    void Prepare(Tcoreform &plot)
    {
        // Rebuilt at UpdateContents, as a plot shown on the current page is.
        plot.updateIfInvisible = true;
        plot.SetNewChild(&layout);
        plot.SetUserOptions(&user);
        plot.SetBounds(TRect::FromLTRB(0, 0, 400, 300));
    }

    // A template because the 1D and 2D overlays are handled alike here through members of the same
    // names.
    template <class O>
    void Bind(O &overlay)
    {
        overlay.UserOptions = &user;
        overlay.SetGateManager(&gates);
    }

    FakeLayout layout;
    TfcsManager files;
    tgatemanager gates;
    TUserOptions user;
};

// Built on first use and shared by all benchmarks, so the million events are generated once and
// outside the timed loops.
Layout &TheLayout()
{
    static Layout layout;
    return layout;
}

// The overlay is bound to the file through the plot's own file source: as AfterLoading does.
void BindFiles(Tcoreform &plot)
{
    plot.BeginLoading();
    plot.EndLoading(false);
    if (auto *h = dynamic_cast<TPlot1DFcsCoreForm *>(&plot))
        dynamic_cast<T1DFcsOverlay &>(*h->GetOverlay(0)).Setfcsid(1);
    else if (auto *p = dynamic_cast<TPlot2dFcsCoreForm *>(&plot))
        p->GetOverlay(0)->Setfcsid(1);
}

// Runs gate changes on the given plots, which must not be empty since the counter reads the first
// one. Each plot must already hold its overlay 0, because BindFiles attaches the file to it.
void RunPage(benchmark::State &state, std::vector<std::unique_ptr<Tcoreform>> plots)
{
    const parallel::ScopedThreadCount threads(ThreadsOf(state));
    Layout &l = TheLayout();
    for (auto &plot : plots)
        BindFiles(*plot);
    int step = 0;
    // One untimed update does the first build and drawing; the timed loop then starts at step 2
    // with a different polygon.
    l.GateChanged(plots, ++step);
    for (auto _ : state)
        l.GateChanged(plots, ++step);
    // What the first plot binned, to show that the events were read through the gate.
    if (auto *h = dynamic_cast<TPlot1DFcsCoreForm *>(plots.front().get()))
        state.counters["binned"] = double(h->GetOverlay(0)->Total);
    else if (auto *p = dynamic_cast<TPlot2dFcsCoreForm *>(plots.front().get()))
        state.counters["binned"] = double(p->GetOverlay(0)->Total);
    // Each plot counts all events, inside the gate or not: twelve plots make 12,000,000 items per
    // iteration.
    state.SetItemsProcessed(state.iterations() * int64_t(kEvents) * int64_t(plots.size()));
}

void BM_Histogram(benchmark::State &state)
{
    std::vector<std::unique_ptr<Tcoreform>> plots;
    plots.push_back(TheLayout().Histogram());
    RunPage(state, std::move(plots));
}

void BM_Density128(benchmark::State &state)
{
    std::vector<std::unique_ptr<Tcoreform>> plots;
    plots.push_back(TheLayout().Plot2D(dt_Density, 5, 6));
    RunPage(state, std::move(plots));
}

void BM_Dot256(benchmark::State &state)
{
    std::vector<std::unique_ptr<Tcoreform>> plots;
    plots.push_back(TheLayout().Plot2D(dt_Dot, 1, 2));
    RunPage(state, std::move(plots));
}

void BM_PageOfTwelve(benchmark::State &state)
{
    Layout &l = TheLayout();
    std::vector<std::unique_ptr<Tcoreform>> plots;
    // Four rounds of three kinds make the twelve plots. A histogram comes first, so "binned" is
    // its total.
    for (int i = 0; i < 4; ++i) {
        plots.push_back(l.Histogram());
        plots.push_back(l.Plot2D(dt_Density, 5, 6));
        plots.push_back(l.Plot2D(dt_Dot, 1, 2));
    }
    RunPage(state, std::move(plots));
}

} // namespace

// Wall time is used because the work is spread over threads that the CPU time of the main thread
// leaves out. OneAndAllThreads supplies the argument that ThreadsOf reads in RunPage.
BENCHMARK(BM_Histogram)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(OneAndAllThreads);
BENCHMARK(BM_Density128)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(OneAndAllThreads);
BENCHMARK(BM_Dot256)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(OneAndAllThreads);
BENCHMARK(BM_PageOfTwelve)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(OneAndAllThreads);
