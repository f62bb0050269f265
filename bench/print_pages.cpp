// Printing a large layout: the 20 pages of 6 plots (3 histograms and 3 dot plots a page) on
// 10 list-mode files of 1,000,000 events x 8 parameters, as bench_layout_file builds them,
// printed to a PDF file.
//
// BM_PrintLayoutToPdf times one print of every page, from the page hook writing the page
// files (PreparePrintPages) to the closed PDF file of the print thread, on one core and on
// all. Target: at most 250 ms per page on one core.
//
// Counters: "prepare ms/page" the page files, "print ms/page" the print thread, "ms/page"
// both, "PDF MB" the size of the file printed.

#include "bench/support/plot_pages.h"
#include "bench/support/sample_files.h"
#include "batch/settings/print_job_info.h"
#include "bench/support/threads.h"
#include "document/class_factory.h"
#include "document/layout_document.h"
#include "document/layout_fcs_files.h"
#include "document/on_slide_container.h"
#include "document/print_manager.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "fcsdata/fcs_manager.h"
#include "pageobjects/page_object_classes.h"
#include "pageobjects/useroptions/user_options.h"
#include "support/recording_notifier.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageSize>
#include <QPrinter>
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
    bench::EnsureApplication("bench_print_pages");
}

// Shifts the mix with the file number so that the files differ: file 0 has means 280 and 700 with
// 30 % in the upper population, file 9 has 325 and 655 with 48 %.
bool WriteDataFile(const QString &path, int file)
{
    return bench::WriteSampleFile(path, file, kParams, kEvents, {280.f + 5 * file, 700.f - 5 * file, 0.3 + 0.02 * file});
}

// The document to print and all it depends on. Member order matters: the folder is made from the
// temporary directory, and the document, which is given pointers to the factory and the options,
// is declared after them and so destroyed before them.
struct Layout
{
    Layout()
    {
        EnsureApplication();
        // The classes are registered before the document gets the factory and before any plot is
        // inserted.
        RegisterDocumentClasses(factory);
        RegisterPageObjectClasses(factory);
        options.SetDefaults();
        options.FileName = folder.filePath(QStringLiteral("user.cfg"));
        document = std::make_unique<tnewchild>(&factory);
        document->SetUserOptions(&options);

        QList<Tfcs *> files;
        for (int f = 0; f < kFiles; ++f) {
            const QString path = folder.filePath(QStringLiteral("sample%1.fcs").arg(f));
            if (!WriteDataFile(path, f)) {
                // A constructor cannot skip a benchmark, so it stores the reason and stops;
                // BM_PrintLayoutToPdf checks the text before it touches the document.
                failure = "cannot write " + path.toStdString();
                return;
            }
            Tfcs *file = document->FcsFiles().OpenFcs(path, 0);
            if (!file) {
                failure = "cannot open " + path.toStdString();
                return;
            }
            files.append(file);
        }
        // The 120 plots take the files in turn: page 1 uses files 0 to 5, page 2 files 6 to 9 and
        // then 0 and 1.
        failure = bench::FillPlotPages(*document, files, kPages, kPlotsPerPage);
        if (!failure.empty())
            return;
        // A message raised while building counts as a failure too, even if every plot was made.
        if (failure.empty() && !notifier.messages.isEmpty())
            failure = "messages: " + notifier.Texts().join(QStringLiteral(" | ")).toStdString();
    }

    RecordingNotifier notifier;
    QTemporaryDir temporary;
    QDir folder{temporary.path()};
    tMyClassFactory factory;
    TUserOptions options;
    std::unique_ptr<tnewchild> document;
    std::string failure;
};

// Writing the files and building the pages happens once, on the first call; a failure is kept as
// well, so later runs are skipped with the same text.
Layout &TheLayout()
{
    static Layout layout;
    return layout;
}

void BM_PrintLayoutToPdf(benchmark::State &state)
{
    Layout &layout = TheLayout();
    if (!layout.failure.empty()) {
        state.SkipWithError(layout.failure.c_str());
        return;
    }
    const parallel::ScopedThreadCount threads(ThreadsOf(state));
    const QString pdf = layout.folder.filePath(QStringLiteral("layout.pdf"));
    // The manager gets a function that makes the printer rather than a printer. The path is
    // captured by value, and each job writes to the same file, replacing the PDF of the job
    // before.
    tPrintManager manager([pdf] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        printer->setPageSize(QPageSize(QPageSize::Letter));
        return std::make_unique<TPrintTarget>(std::move(printer));
    });
    QString failure;
    manager.OnJobEnded = [&failure](const QString &text) { failure = text; };
    tnewchild &document = *layout.document;
    double prepareSeconds = 0, printSeconds = 0;
    qint64 pdfBytes = 0;
    for (auto _ : state) {
        TBasePrintJobInfo job;
        job.SetPrinterOptions(*document.GetPrinterOptions());
        document.FillJobAllPages(job);
        QStringList files;
        QElapsedTimer timer;
        // Started after the job is filled, so the counters leave that step out, while the
        // benchmark's own time covers the whole loop body.
        timer.start();
        document.PreparePrintPages(job, files);
        const qint64 prepared = timer.nsecsElapsed();
        manager.StartJob(files, job.PrinterOptions(), job.Copies);
        // StartJob hands the page files over; without this wait the second reading would miss the
        // printing and the size below could be that of an unfinished file.
        manager.WaitForJobs();
        const qint64 printed = timer.nsecsElapsed();
        prepareSeconds += prepared / 1e9;
        printSeconds += (printed - prepared) / 1e9;
        pdfBytes = QFileInfo(pdf).size();
        // One page file per page is expected. A PDF that does not exist also reports size 0, so
        // this catches both a missing and an empty one.
        if (files.size() != kPages || pdfBytes == 0) {
            state.SkipWithError("the layout did not print");
            return;
        }
    }
    // An empty text from OnJobEnded means success. It is looked at after the loop, when
    // WaitForJobs has returned.
    if (!failure.isEmpty()) {
        state.SkipWithError(failure.toStdString().c_str());
        return;
    }
    const double runs = double(state.iterations());
    // The sums cover all iterations, so they are divided by runs and pages: 6 s of preparing over
    // 3 runs of 20 pages is 100 ms per page.
    state.counters["prepare ms/page"] = prepareSeconds * 1000 / runs / kPages;
    state.counters["print ms/page"] = printSeconds * 1000 / runs / kPages;
    state.counters["ms/page"] = (prepareSeconds + printSeconds) * 1000 / runs / kPages;
    state.counters["PDF MB"] = double(pdfBytes) / (1024.0 * 1024.0);
}
// Three fixed iterations keep the long print from being repeated to reach a minimum time. Wall
// time is needed since this thread mostly waits while the print thread works.
BENCHMARK(BM_PrintLayoutToPdf)->Apply(OneAndAllThreads)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
} // namespace
