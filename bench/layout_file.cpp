// Layout files (".cqy") of a large layout: 20 pages of 6 plots (3 histograms and 3 dot plots
// a page), each plot on one of 10 list-mode files of 1,000,000 events x 8 parameters (16 bit,
// range 1024, parameters 5 to 8 on four decades) written to a temporary folder, with the
// first page drawn, as a layout window leaves it.
//
// BM_SaveLayoutCopy saves the layout to disk as a copy (the page pictures, the objects, the
// data-file list and the archive), with the data files linked or embedded. Target for link
// mode: 1 s or less on one core. In embed mode the counter "extra ms/MB" is the time the
// embedding adds per MB of data embedded (over a link-mode save of the same layout).
//
// BM_OpenLayoutAndDrawFirstPage opens the saved layout into a new document until its first
// page is drawn, the data files loaded from a warm cache (link mode) or out of the archive
// (embed mode). Target for link mode: 2 s or less.
//
// Counters: "file MB" the size of the layout file, "data MB" the data files it names or holds.

#include "bench/support/plot_pages.h"
#include "bench/support/sample_files.h"
#include "bench/support/threads.h"
#include "document/class_factory.h"
#include "document/layout_document.h"
#include "document/layout_fcs_files.h"
#include "document/layout_file.h"
#include "document/on_slide_container.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "fcsdata/fcs_manager.h"
#include "foundation/options/save_layout_options.h"
#include "pageobjects/page_object_classes.h"
#include "pageobjects/useroptions/user_options.h"
#include "support/recording_notifier.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPicture>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

namespace
{
constexpr int kParams = 8;
constexpr int kEvents = 1000000;
constexpr int kFiles = 10;
constexpr int kPages = 20;
constexpr int kPlotsPerPage = 6;

void EnsureApplication()
{
    bench::EnsureApplication("bench_layout_file");
}

bool WriteDataFile(const QString &path, int file)
{
    return bench::WriteSampleFile(path, file, kParams, kEvents, {280.f + 5 * file, 700.f - 5 * file, 0.3 + 0.02 * file});
}

double Megabytes(qint64 bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

// Draws the current page as the page view does (with the master page).
qint64 DrawCurrentPage(tnewchild &document)
{
    tslide *page = document.Slides().GetCurrentSlide();
    if (!page)
        return 0;
    QPicture picture;
    page->getmetafile(picture, document.Slides().GetMasterSlide());
    return picture.size();
}

// The layout, its data files and the layout files saved from it, made once for every run.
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
        document = NewDocument();

        QList<Tfcs *> files;
        for (int f = 0; f < kFiles; ++f) {
            const QString path = folder.filePath(QStringLiteral("sample%1.fcs").arg(f));
            if (!WriteDataFile(path, f)) {
                failure = "cannot write " + path.toStdString();
                return;
            }
            dataBytes += QFileInfo(path).size();
            Tfcs *file = document->FcsFiles().OpenFcs(path, 0);
            if (!file) {
                failure = "cannot open " + path.toStdString();
                return;
            }
            files.append(file);
        }

        failure = bench::FillPlotPages(*document, files, kPages, kPlotsPerPage);
        if (!failure.empty())
            return;
        firstPageBytes = DrawCurrentPage(*document);

        linkPath = Save(QStringLiteral("linked.cqy"), fst_link);
        embedPath = Save(QStringLiteral("embedded.cqy"), fst_Embed);
        if (failure.empty() && !notifier.messages.isEmpty())
            failure = "messages: " + notifier.Texts().join(QStringLiteral(" | ")).toStdString();
    }

    std::unique_ptr<tnewchild> NewDocument()
    {
        auto made = std::make_unique<tnewchild>(&factory);
        made->SetUserOptions(&options);
        made->SetLayoutFileClasses(&classes);
        return made;
    }

    QString Save(const QString &name, TFcsStreamType mode)
    {
        tSaveLayoutOptions save;
        save.Assign(document->SaveOptions());
        save.FcsStreamType = mode;
        QString path = folder.filePath(name);
        if (!document->saveLayoutFile(path, &save, QString(), true) && failure.empty())
            failure = "cannot save " + path.toStdString();
        return path;
    }

    RecordingNotifier notifier;
    QTemporaryDir temporary;
    QDir folder{temporary.path()};
    tMyClassFactory factory;
    TLayoutFileClasses classes;
    TUserOptions options;
    std::unique_ptr<tnewchild> document;
    qint64 dataBytes = 0;
    qint64 firstPageBytes = 0;
    QString linkPath, embedPath;
    std::string failure;
};

Layout &TheLayout()
{
    static Layout layout;
    return layout;
}

TFcsStreamType ModeOf(const benchmark::State &state)
{
    return state.range(1) == 0 ? fst_link : fst_Embed;
}

void Modes(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"threads", "embed"});
    for (int embed : {0, 1}) {
        b->Args({1, embed});
        if (const int all = parallel::ConfiguredThreadCount(); all > 1)
            b->Args({all, embed});
    }
}

void BM_SaveLayoutCopy(benchmark::State &state)
{
    Layout &layout = TheLayout();
    if (!layout.failure.empty()) {
        state.SkipWithError(layout.failure.c_str());
        return;
    }
    const parallel::ScopedThreadCount threads(ThreadsOf(state));
    const TFcsStreamType mode = ModeOf(state);
    const QString name = mode == fst_link ? QStringLiteral("copy_linked.cqy") : QStringLiteral("copy_embedded.cqy");

    // The link-mode save of the same layout, best of three, for what embedding adds.
    double linkSeconds = 0;
    if (mode == fst_Embed) {
        linkSeconds = 1e9;
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer timer;
            timer.start();
            layout.Save(QStringLiteral("copy_linked.cqy"), fst_link);
            linkSeconds = std::min(linkSeconds, timer.nsecsElapsed() / 1e9);
        }
    }

    QString path;
    QElapsedTimer whole;
    whole.start();
    for (auto _ : state) {
        path = layout.Save(name, mode);
        if (!layout.failure.empty()) {
            state.SkipWithError(layout.failure.c_str());
            return;
        }
    }
    const double perSave = whole.nsecsElapsed() / 1e9 / double(state.iterations());
    state.counters["file MB"] = Megabytes(QFileInfo(path).size());
    state.counters["data MB"] = Megabytes(layout.dataBytes);
    if (mode == fst_Embed) {
        state.counters["link ms"] = linkSeconds * 1e3;
        state.counters["extra ms/MB"] = (perSave - linkSeconds) * 1e3 / Megabytes(layout.dataBytes);
    }
    if (!layout.notifier.messages.isEmpty())
        state.SkipWithError(layout.notifier.Texts().join(QStringLiteral(" | ")).toStdString().c_str());
}
BENCHMARK(BM_SaveLayoutCopy)->Apply(Modes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_OpenLayoutAndDrawFirstPage(benchmark::State &state)
{
    Layout &layout = TheLayout();
    if (!layout.failure.empty()) {
        state.SkipWithError(layout.failure.c_str());
        return;
    }
    const parallel::ScopedThreadCount threads(ThreadsOf(state));
    const QString path = ModeOf(state) == fst_link ? layout.linkPath : layout.embedPath;
    qint64 drawn = 0;
    int pages = 0, files = 0;
    size_t objects = 0;
    for (auto _ : state) {
        std::unique_ptr<tnewchild> opened = layout.NewDocument();
        if (!opened->openLayoutFile(path)) {
            state.SkipWithError(layout.notifier.Texts().join(QStringLiteral(" | ")).toStdString().c_str());
            return;
        }
        drawn = DrawCurrentPage(*opened);
        state.PauseTiming();
        pages = opened->Slides().GetSlideCount();
        objects = opened->Containers().size();
        files = opened->GetFcsManager()->UsableCount();
        opened.reset();
        state.ResumeTiming();
    }
    if (pages != kPages || objects != size_t(kPages * kPlotsPerPage) || files != kFiles) {
        state.SkipWithError("the layout read back differs from the one saved");
        return;
    }
    if (drawn < layout.firstPageBytes / 2) {
        state.SkipWithError("the first page drawn after opening shows much less than before saving");
        return;
    }
    state.counters["file MB"] = Megabytes(QFileInfo(path).size());
    state.counters["data MB"] = Megabytes(layout.dataBytes);
    state.counters["page KB"] = double(drawn) / 1024.0;
    if (!layout.notifier.messages.isEmpty())
        state.SkipWithError(layout.notifier.Texts().join(QStringLiteral(" | ")).toStdString().c_str());
}
BENCHMARK(BM_OpenLayoutAndDrawFirstPage)->Apply(Modes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
} // namespace
