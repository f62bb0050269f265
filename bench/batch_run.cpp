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

#include "bench/support/sample_files.h"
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
    bench::EnsureApplication("bench_batch_run");
}

// The sample values shift with the file number, so the files differ in content: file 0 passes 280,
// 700 and 0.3, file 25 passes 285, 695 and 0.35. The first two repeat every 20 files, the third
// does not repeat.
bool WriteDataFile(const QString &path, int file)
{
    return bench::WriteSampleFile(path, file, kParams, kEvents, {280.f + file % 20, 700.f - file % 20, 0.3 + 0.002 * file});
}

struct Layout
{
    // Setup stops at the first step that fails and leaves the reason in failure, with the rest of
    // the object unfinished. A caller must therefore test failure before it uses document or
    // settings.
    Layout()
    {
        EnsureApplication();
        // Both registrations come before FromFactory, which takes the layout classes out of the
        // factory, and before the document, which is built on the same factory.
        RegisterDocumentClasses(factory);
        RegisterPageObjectClasses(factory);
        classes = TLayoutFileClasses::FromFactory(factory);
        options.SetDefaults();
        options.FileName = folder.filePath(QStringLiteral("user.cfg"));
        document = std::make_unique<tnewchild>(&factory);
        document->SetUserOptions(&options);
        document->SetLayoutFileClasses(&classes);

        for (int f = 0; f < kFiles; ++f) {
            // The number is padded to three digits, sample000.fcs to sample099.fcs, so sorting by
            // name gives the same order as the file numbers.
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
        // The parity of i picks both the column and the kind of plot, and i / 2 picks the row: 0,
        // 2 and 4 are histograms on the left, 1, 3 and 5 dot plots on the right. Plot 3 sits at
        // page.Left + 316, page.Top + 293. Steps of 308 and 285 around a 300 x 270 plot leave gaps
        // of 8 and 15.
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
            // Tracking items refer to their plot by this number, not by pointer.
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
                // The lower bounds come out as 400, 500 and 600 for i = 0, 2 and 4, so each
                // histogram's marker covers a different range. The upper bound is the last of the
                // 1024 channels.
                marker.low = 400 + 50 * i;
                marker.high = 1023;
                marker.ApplyToOverlay = -1;
                // 1 is the number given to the marker above; -1 asks for the median over all data.
                for (int32_t markerNum : {1, -1}) {
                    auto &median = tracking.Add<TBatchTrack1DStatItem>();
                    median.forPlotID = id;
                    median.overlayNum = 0;
                    median.markerNum = markerNum;
                    median.stat = s1d_Median;
                }
            } else {
                // The gates get the numbers 11, 13 and 15, one for each dot plot, and i also moves
                // one corner of the polygon, so no two regions are equal.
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
        // Checked only after all plots, markers and gates exist, since the items refer to them by
        // number.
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
        // A run of 100 iterations starts on the first file and so takes 99 steps; going back 99
        // returns from index 99 to 0. Call it only while the plots stand on the last file.
        document->FcsFiles().IncrementFiles(QString(), -(kFiles - 1), true, true);
    }

    RecordingNotifier notifier;
    QTemporaryDir temporary;
    // Must stay below temporary, whose path its initialiser reads. The folder and everything
    // written into it go when temporary is destroyed.
    QDir folder{temporary.path()};
    tMyClassFactory factory;
    TLayoutFileClasses classes;
    TUserOptions options;
    // Declared after factory, classes and options, to which it is given pointers, so that it is
    // destroyed before them.
    std::unique_ptr<tnewchild> document;
    QStringList files;
    TBatchProcessItem settings;
    bool stepped = false; // the plots stand on the last file
    // Empty when the setup succeeded.
    std::string failure;
};

Layout &TheLayout()
{
    // Built on the first call and shared by both save variants, so the data files are written
    // once. The file position carries over from one variant to the next, which is why stepped is
    // kept in the layout.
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
        // Stepping back and deleting the layouts of the previous run are kept out of the measured
        // time.
        state.PauseTiming();
        if (layout.stepped)
            layout.Rewind();
        QDir(layout.settings.saveLayoutDirSkel().outputDir).removeRecursively();
        // From here on the next iteration, also one of the other save variant, begins with a
        // rewind.
        layout.stepped = true;
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        TBatchRunServices services;
        // Answers with a fixed path, so the run needs nobody to choose a workbook.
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
    // A file that cannot be opened counts as 0 lines and so fails the check below.
    const qsizetype lines = text.open(QIODevice::ReadOnly) ? text.readAll().count('\n') : 0;
    // 101 lines are expected even after three iterations, so the check also fails if runs append
    // to the text file instead of starting it anew.
    if (lines != kFiles + 1) {
        state.SkipWithError("the text file does not hold one line per file");
        return;
    }
    // Worked out from the sum of the inner timer: 3 iterations in 30 seconds give 100 * 3 / 30 =
    // 10 files/s.
    state.counters["files/s"] = double(kFiles) * double(state.iterations()) / seconds;
    if (!layout.notifier.messages.isEmpty())
        state.SkipWithError(layout.notifier.Texts().join(QStringLiteral(" | ")).toStdString().c_str());
}
// The iteration count is fixed, so each variant processes 300 files, timed by the wall clock.
BENCHMARK(BM_BatchRun)->ArgName("save")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
} // namespace
