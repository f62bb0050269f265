// A batch run over 100 list-mode files of 100,000 events x 8 parameters (16 bit, range 1024,
// parameters 5 to 8 on four decades) written to a temporary folder. The layout holds one
// page of 3 histograms (a marker each) and 3 dot plots (a region each), all on the first
// file; 12 tracking items (per histogram the median through its marker and over all data, per
// dot plot the percentage of gated and of all events in its region). Printing is off; the
// text file and the column workbook are on. One run is 100 iterations, from the start to the
// written outputs, on one core.
//
// BM_BatchRun/save:0 leaves layout saving off, save:1 saves a numbered layout file (data
// files linked) at each iteration. Target for save:0: at least 10 files/s.

#include "analysis/gates/gate_manager.h"
#include "batch/run/batch_run.h"
#include "batch/settings/batch_process_item.h"
#include "batch/tracking/batch_track.h"
#include "bench/support/threads.h"
#include "document/class_factory.h"
#include "document/layout_document.h"
#include "document/layout_fcs_files.h"
#include "document/layout_file.h"
#include "document/on_slide_container.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "fcsdata/fcs_manager.h"
#include "foundation/batch_skeleton.h"
#include "foundation/options/save_layout_options.h"
#include "pageobjects/page_object_classes.h"
#include "pageobjects/plot_1d_fcs_core_form.h"
#include "pageobjects/useroptions/user_options.h"
#include "support/recording_notifier.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

namespace
{
constexpr int kParams = 8;
constexpr int kEvents = 100000;
constexpr int kFiles = 100;

void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "bench_batch_run";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication *app = QCoreApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
}

QByteArray Text(int file, qint64 dataStart, qint64 dataEnd)
{
    QByteArray t = "/$BYTEORD/1,2,3,4/$DATATYPE/I/$MODE/L/$FIL/sample" + QByteArray::number(file) +
                   ".fcs/$PAR/" + QByteArray::number(kParams) + "/$TOT/" + QByteArray::number(kEvents) +
                   "/$BEGINDATA/" + QByteArray::number(dataStart) + "/$ENDDATA/" + QByteArray::number(dataEnd) + "/";
    for (int p = 1; p <= kParams; ++p) {
        const QByteArray n = QByteArray::number(p);
        t += "$P" + n + "B/16/$P" + n + "R/1024/$P" + n + "N/P" + n + "/$P" + n + "E/" +
             (p > kParams / 2 ? "4,0" : "0,0") + "/";
    }
    return t;
}

// Two populations per parameter; each file has its own seed and mix.
bool WriteDataFile(const QString &path, int file)
{
    std::mt19937 rng(42 + file);
    std::normal_distribution<float> low(280 + file % 20, 120), high(700 - file % 20, 110);
    std::bernoulli_distribution pick(0.3 + 0.002 * file);
    QByteArray data(qint64(kEvents) * kParams * 2, '\0');
    char *out = data.data();
    for (qint64 i = 0; i < qint64(kEvents) * kParams; ++i) {
        const float v = pick(rng) ? high(rng) : low(rng);
        const int c = std::clamp(int(std::lround(v)), 0, 1023);
        *out++ = char(c & 0xFF);
        *out++ = char(c >> 8);
    }
    qint64 dataStart = 0;
    QByteArray text;
    for (int i = 0; i < 3; ++i) {
        text = Text(file, dataStart, dataStart + data.size() - 1);
        dataStart = 58 + text.size();
    }
    const auto field = [](qint64 v) { return QByteArray::number(v).rightJustified(8, ' '); };
    const QByteArray header = "FCS3.0    " + field(58) + field(58 + text.size() - 1) + field(dataStart) +
                              field(dataStart + data.size() - 1) + field(0) + field(0);
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(header + text) == header.size() + text.size() &&
           f.write(data) == data.size();
}

struct Layout
{
    Layout()
    {
        EnsureApplication();
        RegisterDocumentClasses(factory);
        RegisterPageObjectClasses(factory);
        classes = TLayoutFileClasses::FromFactory(factory);
        options.SetDefaults();
        options.FileName = folder.filePath(QStringLiteral("user.cfg"));
        document = std::make_unique<tnewchild>(&factory);
        document->SetUserOptions(&options);
        document->SetLayoutFileClasses(&classes);

        for (int f = 0; f < kFiles; ++f) {
            const QString path = folder.filePath(QStringLiteral("sample%1.fcs").arg(f, 3, 10, QLatin1Char('0')));
            if (!WriteDataFile(path, f)) {
                failure = "cannot write " + path.toStdString();
                return;
            }
            files << path;
        }
        document->SetFileList(files);
        Tfcs *first = document->FcsFiles().OpenFcs(files.first(), 0);
        if (!first) {
            failure = "cannot open the first file";
            return;
        }

        tgatemanager &gates = *document->GetGateManager();
        TBatchTrackColl &tracking = document->BatchTracking();
        const TRect page = document->Slides().GetCurrentSlide()->GetSlideRect();
        for (int i = 0; i < 6; ++i) {
            const TPoint at{page.Left + 8 + 308 * (i % 2), page.Top + 8 + 285 * (i / 2)};
            const TRect size = TRect::FromLTRB(0, 0, 300, 270);
            const bool histogram = i % 2 == 0;
            // Each plot is given a reference of its own to the file, as the insert commands do.
            Tfcs *file = i == 0 ? first : document->FcsFiles().OpenFcs(files.first(), 0);
            TOnSlideContainer *container = histogram ? document->insert1DPlot(size, at, *file, nullptr)
                                                     : document->insert2DPlot(dt_Dot, size, *file, at, nullptr);
            if (!container) {
                failure = "cannot make a plot";
                return;
            }
            const int32_t id = container->GetInternalID();
            if (histogram) {
                auto *plot = dynamic_cast<TPlot1DFcsCoreForm *>(document->GetPlotById(id));
                if (!plot) {
                    failure = "the histogram is not one";
                    return;
                }
                Tmarkerv2 &marker = plot->MarkerList.AddItem()->Marker();
                marker.SetNumber(1);
                marker.resolution = 1024;
                marker.low = 400 + 50 * i;
                marker.high = 1023;
                marker.ApplyToOverlay = -1;
                for (int32_t markerNum : {1, -1}) {
                    auto &median = tracking.Add<TBatchTrack1DStatItem>();
                    median.forPlotID = id;
                    median.overlayNum = 0;
                    median.markerNum = markerNum;
                    median.stat = s1d_Median;
                }
            } else {
                const int32_t gate = 10 + i;
                gates.CreatePolygonGate(gate, 1, 2, false, false, {{40, 30}, {200, 40 + i}, {180, 220}, {50, 190}}, nullptr);
                for (TStats2DType stat : {s2d_PercOfGated, s2D_PercOfAll}) {
                    auto &percent = tracking.Add<TBatchTrack2DStatItem>();
                    percent.forPlotID = id;
                    percent.overlayNum = 0;
                    percent.regionQuad = rq_Region;
                    percent.regionNum = gate;
                    percent.stat = stat;
                }
            }
        }
        for (int i = 0; i < tracking.Count(); ++i) {
            QString reason;
            if (!tracking.Items(i)->isValid(reason)) {
                failure = "tracking item " + std::to_string(i) + " is invalid: " + reason.toStdString();
                return;
            }
        }
        settings.DoPrint = false;
        settings.numIter = kFiles;
        settings.increment = 1;
        settings.TrackBatchItems = true;
        settings.trackPictures = false;
        settings.trackStatsText = true;
        settings.TrackStatsTextFile = folder.filePath(QStringLiteral("track.txt"));
        settings.TrackStatsExcel = true;
        settings.TrackStatsExcelColumn = true;
        settings.saveLayoutDirSkel().outputDir = folder.filePath(QStringLiteral("layouts"));
        settings.saveLayoutDirSkel().fileNameSkel = QStringLiteral("run#.cqy");
        settings.SaveLayoutOptions().FcsStreamType = fst_link;
    }

    // All plots back on the first file, as stepping back does it.
    void Rewind()
    {
        document->FcsFiles().IncrementFiles(QString(), -(kFiles - 1), true, true);
    }

    RecordingNotifier notifier;
    QTemporaryDir temporary;
    QDir folder{temporary.path()};
    tMyClassFactory factory;
    TLayoutFileClasses classes;
    TUserOptions options;
    std::unique_ptr<tnewchild> document;
    QStringList files;
    TBatchProcessItem settings;
    bool stepped = false; // the plots stand on the last file
    std::string failure;
};

Layout &TheLayout()
{
    static Layout layout;
    return layout;
}

void BM_BatchRun(benchmark::State &state)
{
    Layout &layout = TheLayout();
    if (!layout.failure.empty()) {
        state.SkipWithError(layout.failure.c_str());
        return;
    }
    const parallel::ScopedThreadCount threads(1);
    layout.settings.Savelayout = state.range(0) != 0;
    const QString workbook = layout.folder.filePath(QStringLiteral("columns.xlsx"));
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (layout.stepped)
            layout.Rewind();
        QDir(layout.settings.saveLayoutDirSkel().outputDir).removeRecursively();
        layout.stepped = true;
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        TBatchRunServices services;
        services.chooseColumnWorkbook = [&] { return workbook; };
        TBatchRun run(*layout.document, layout.document->BatchTracking(), services);
        run.SetBatchProcessItem(layout.settings);
        run.RunIterations();
        seconds += timer.nsecsElapsed() / 1e9;
        if (!run.IsHidden()) {
            state.SkipWithError(("the run did not finish: " + run.Status()).toStdString().c_str());
            return;
        }
    }
    QFile text(layout.settings.TrackStatsTextFile);
    const qsizetype lines = text.open(QIODevice::ReadOnly) ? text.readAll().count('\n') : 0;
    if (lines != kFiles + 1) {
        state.SkipWithError("the text file does not hold one line per file");
        return;
    }
    state.counters["files/s"] = double(kFiles) * double(state.iterations()) / seconds;
    if (!layout.notifier.messages.isEmpty())
        state.SkipWithError(layout.notifier.Texts().join(QStringLiteral(" | ")).toStdString().c_str());
}
BENCHMARK(BM_BatchRun)->ArgName("save")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
} // namespace
