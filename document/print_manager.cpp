/*
 * Turns a layout into page files and prints them on background threads. Print has the pages
 * prepared, then StartJob gives the file names to a tprintthread, which asks the factory for a
 * printer target, loads the files and draws them with DrawPrintPage. Jobs print one after another
 * because a thread holds m_jobLock while it prints, and m_listLock guards the manager's list of
 * threads. A thread deletes its page files at the end, and its queued finished signal brings Reap
 * to join it. Pausing and aborting are flags the thread checks between pages through GoOn.
 */
#include "document/print_manager.h"

#include "batch/settings/print_job_info.h"
#include "document/print_page_file.h"
#include "document/print_preparation.h"
#include "foundation/layout_interfaces.h"
#include "platform/error.h"
#include "platform/notify/notifier.h"

#include <QFile>
#include <QFontMetrics>
#include <QPrinter>
#include <QPageLayout>
#include <QPainter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>

void DeletePageFiles(QStringList &files)
{
    for (const QString &name : std::as_const(files))
        if (QFile::exists(name))
            QFile::remove(name);
    files.clear();
}

// ---- the printer of a job --------------------------------------------------------------------

TPrintTarget::TPrintTarget(std::unique_ptr<QPrinter> printer) : m_printer(std::move(printer)) {}

TPrintTarget::~TPrintTarget()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

// PrintJob repeats the pages for each copy, so the printer is held to one. The orientation is set
// before the page layout is read, because the unprintable borders are taken from that layout.
bool TPrintTarget::Begin(const QString &title, TPrinterOrientation orientation)
{
    m_printer->setCopyCount(1);
    m_printer->setDocName(title);
    m_printer->setPageOrientation(orientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The painter's origin is the corner of what the printer can print: the margins of the
    // page files are measured from the paper's edge less the unprintable borders.
    const QPageLayout layout = m_printer->pageLayout();
    m_printer->setPageMargins(layout.minimumMargins(), layout.units());
    m_painter = std::make_unique<QPainter>();
    return m_painter->begin(m_printer.get());
}

void TPrintTarget::NewPage()
{
    m_printer->newPage();
}

void TPrintTarget::End()
{
    m_painter->end();
}

// The printer is aborted before the painter is ended, since ending the painter first would
// complete the job. Begin must have run, as it creates the painter.
void TPrintTarget::Abort()
{
    m_printer->abort();
    if (m_painter->isActive())
        m_painter->end();
}

void TSystemPrinters::SetCurrentPrinter(const QString &name)
{
    std::lock_guard lock(m_mutex);
    m_name = name;
}

QString TSystemPrinters::CurrentPrinter() const
{
    std::lock_guard lock(m_mutex);
    return m_name;
}

// An unknown name falls back to the default printer, and nullptr means there is none at all.
// CurrentPrinter returns a copy made under the lock, so the lookups hold no lock.
std::unique_ptr<TPrintTarget> TSystemPrinters::MakeTarget() const
{
    const QString name = CurrentPrinter();
    QPrinterInfo info = name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
    if (info.isNull())
        info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    return std::make_unique<TPrintTarget>(std::make_unique<QPrinter>(info, QPrinter::HighResolution));
}

// ---- drawing a page file ---------------------------------------------------------------------

namespace
{
// Cuts toward zero, so 2.9 gives 2 and -2.9 gives -2. Infinities and NaN become 0 and the rest is
// clamped, because converting a double outside the int32_t range is undefined.
int32_t Trunc(double value)
{
    if (!std::isfinite(value))
        return 0;
    return int32_t(std::clamp(std::trunc(value), -1.0e9, 1.0e9));
}

// Columns start 50 pixels after the widest text of the column before; row r is written at
// (h + 20) × r below the top, h being the height of a line.
void DrawGrid(QPainter &painter, const Tprtstringgrid &grid, const QRect &target)
{
    QFont font(grid.Font.Name);
    font.setPointSizeF(5);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(font, painter.device());
    const int h = metrics.height();
    int x = target.left();
    for (int32_t c = 0; c < grid.ColCount(); ++c) {
        int widest = 0;
        for (int32_t r = 0; r < grid.RowCount(); ++r) {
            const QString text = grid.Cell(c, r);
            if (!text.isEmpty())
                painter.drawText(QPoint(x, target.top() + (h + 20) * r + metrics.ascent()), text);
            widest = std::max(widest, metrics.horizontalAdvance(text));
        }
        // With x at 100 and a widest text of 200 the next column starts at 350; a column of empty
        // cells still takes 50.
        x += widest + 50;
    }
}
} // namespace

void DrawPrintPage(QPainter &painter, QPrinter &printer, const tPrtImageManager &page)
{
    const double dpiX = printer.logicalDpiX();
    const double dpiY = printer.logicalDpiY();
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Inch);
    const QMarginsF border = layout.minimumMargins();
    // Page margins count from the paper's edge but the origin is the printable corner, so the
    // border is subtracted. At 600 dpi a margin of 1 inch and a border of 0.25 give left = 450; a
    // printable width of 4800 gives right = 4350 with the same values.
    const int32_t left = Trunc(dpiX * (page.mgLeft - border.left()));
    const int32_t top = Trunc(dpiY * (page.mgTop - border.top()));
    const int32_t right = Trunc(printer.width() - dpiX * (page.mgRight - border.right()));
    const int32_t bottom = Trunc(printer.height() - dpiY * (page.mgBottom - border.bottom()));
    const double w = double(right) - left;
    const double h = double(bottom) - top;
    painter.save();
    painter.setClipRect(QRect(left, top, right - left, bottom - top));
    for (int i = 0; i < page.Count(); ++i) {
        const tPrtImageItem &item = page.Item(i);
        // Each edge is worked out from its own fraction, so items that share a fraction meet at
        // the same pixel. With left 450 and w 3900, ppLeft 0.5 gives 2400.
        const int32_t l = left + Trunc(w * item.ppLeft);
        const int32_t r = left + Trunc(w * item.ppRight);
        const int32_t t = top + Trunc(h * item.ppTop);
        const int32_t b = top + Trunc(h * item.ppBottom);
        const QRect target(l, t, r - l, b - t);
        if (item.itemType == pit_picture)
            item.Picture.Draw(painter, target);
        else if (item.itemType == pit_grid)
            DrawGrid(painter, item.Grid, target);
    }
    painter.restore();
}

// ---- the print thread ------------------------------------------------------------------------

tprintthread::tprintthread(const QStringList &pageFiles, int copies, std::mutex &jobLock,
                           const TPrinterOptionsV2 &options, TPrintTargetFactory factory)
    : m_pageFiles(pageFiles), m_copies(copies), m_jobLock(jobLock), m_options(options), m_factory(std::move(factory))
{
}

tprintthread::~tprintthread()
{
    Terminate();
    wait();
}

void tprintthread::Pause()
{
    std::lock_guard lock(m_pauseMutex);
    m_paused = true;
}

void tprintthread::Resume()
{
    {
        std::lock_guard lock(m_pauseMutex);
        m_paused = false;
    }
    m_pauseChanged.notify_all();
}

void tprintthread::Terminate()
{
    m_abort = true;
    m_pauseChanged.notify_all();
}

QString tprintthread::FailureText() const
{
    std::lock_guard lock(m_failureMutex);
    return m_failure;
}

// Blocks while the job is paused and returns false once it is aborted, even if still paused. It is
// asked between pages, so a page being drawn is finished first.
bool tprintthread::GoOn()
{
    std::unique_lock lock(m_pauseMutex);
    m_pauseChanged.wait(lock, [this] { return !m_paused || m_abort; });
    return !m_abort;
}

void tprintthread::run()
{
    {
        // The lock is held for the whole job, so threads that share it print one at a time. An
        // abort may come while waiting for it, hence the GoOn that follows.
        std::lock_guard job(m_jobLock);
        if (GoOn()) {
            std::unique_ptr<TPrintTarget> target = m_factory ? m_factory() : nullptr;
            if (!target || !target->Begin(QStringLiteral("Cytoquill Document"), m_options.orientation)) {
                std::lock_guard lock(m_failureMutex);
                m_failure = QStringLiteral("The printer could not start the print job.");
            } else {
                PrintJob(*target);
            }
        }
    }
    DeletePageFiles();
}

void tprintthread::PrintJob(TPrintTarget &target)
{
    // Copies are printed as whole sets: 3 files and 2 copies give 1 2 3 1 2 3 with five NewPage
    // calls, none after the last page.
    for (int copy = 0; copy < m_copies && GoOn(); ++copy) {
        for (qsizetype i = 0; i < m_pageFiles.size() && GoOn(); ++i) {
            if (QFile::exists(m_pageFiles[i])) {
                try {
                    tPrtImageManager page;
                    page.LoadFromFile(m_pageFiles[i]);
                    if (!GoOn())
                        break;
                    DrawPrintPage(target.Painter(), target.Printer(), page);
                } catch (const std::exception &e) {
                    std::lock_guard lock(m_failureMutex);
                    // A page that fails does not stop the job; a later failure replaces this text.
                    m_failure = QString::fromUtf8(e.what());
                }
            }
            if (i + 1 < m_pageFiles.size())
                target.NewPage();
        }
        if (copy + 1 < m_copies && !m_abort)
            target.NewPage();
    }
    if (m_abort)
        target.Abort();
    else
        target.End();
}

void tprintthread::DeletePageFiles()
{
    QStringList files = m_pageFiles;
    ::DeletePageFiles(files);
}

// ---- the print manager -----------------------------------------------------------------------

tPrintManager::tPrintManager(TPrintTargetFactory factory, QObject *parent) : QObject(parent), m_factory(std::move(factory)) {}

tPrintManager::~tPrintManager()
{
    std::vector<TJob> jobs;
    {
        std::lock_guard lock(m_listLock);
        jobs.swap(m_jobs);
    }
    for (TJob &job : jobs) {
        // Abort is set before Resume wakes the thread, so GoOn returns false instead of going on.
        // All are told before the first is joined, since one may be waiting for another through
        // m_jobLock.
        job.thread->Terminate();
        job.thread->Resume();
    }
    for (TJob &job : jobs)
        job.thread->wait();
}

void tPrintManager::SetFactory(TPrintTargetFactory factory)
{
    m_factory = std::move(factory);
}

bool tPrintManager::PreparePagesDirectly(IPrintLayout &layout, const TBasePrintJobInfo &job, QStringList &files)
{
    TPreparePrintJob preparation(layout, job);
    const bool ok = preparation.Run();
    // The files are taken after a failure too, so that Print can delete those already written.
    files = preparation.TakePageFiles();
    return ok;
}

void tPrintManager::Print(IPrintLayout *layout, const TBasePrintJobInfo &job)
{
    if (!layout)
        throw Exception(QStringLiteral("Invalid sender passed to TMDIParent.PrintNewChild: not an IPrintLayout"));
    QStringList files;
    const bool ok = m_prepare ? m_prepare(*layout, job, files) : PreparePagesDirectly(*layout, job, files);
    if (!ok) {
        DeletePageFiles(files);
        return;
    }
    if (files.isEmpty())
        return;
    StartJob(files, job.PrinterOptions(), job.Copies);
}

void tPrintManager::StartJob(const QStringList &pageFiles, const TPrinterOptionsV2 &options, int copies)
{
    auto thread = std::make_unique<tprintthread>(pageFiles, copies, m_jobLock, options, m_factory);
    const int id = m_nextId++;
    // The signal is queued so that Reap runs in the manager's thread, where it may join the
    // worker. It carries the id, not a pointer, because the thread may be gone by then. Connecting
    // and listing come before start, so that a very short job is still found.
    connect(thread.get(), &QThread::finished, this, [this, id] { Reap(id); }, Qt::QueuedConnection);
    tprintthread *started = thread.get();
    {
        std::lock_guard lock(m_listLock);
        m_jobs.push_back({id, std::move(thread)});
    }
    started->start();
}

void tPrintManager::Reap(int id)
{
    std::unique_ptr<tprintthread> thread;
    {
        std::lock_guard lock(m_listLock);
        const auto it = std::find_if(m_jobs.begin(), m_jobs.end(), [id](const TJob &job) { return job.id == id; });
        if (it == m_jobs.end())
            return; // already joined by CanExit or WaitForJobs
        thread = std::move(it->thread);
        m_jobs.erase(it);
    }
    // The finished signal is emitted shortly before the thread really ends, so it is joined before
    // being destroyed. The callback runs without m_listLock and may therefore start another job.
    thread->wait();
    if (OnJobEnded)
        OnJobEnded(thread->FailureText());
}

int tPrintManager::RunningJobCount() const
{
    std::lock_guard lock(m_listLock);
    return int(std::count_if(m_jobs.begin(), m_jobs.end(), [](const TJob &job) { return !job.thread->isFinished(); }));
}

QString tPrintManager::ConfirmText(int kind, int jobCount)
{
    switch (kind) {
    case 1:
        return QStringLiteral("There are print jobs printing. If you exit now you will abort the print jobs\n\r"
                              "Do you want to abort any remaining print jobs?");
    case 2:
        return QStringLiteral("There are %1 print jobs. Confirm abort?").arg(jobCount);
    default:
        return QStringLiteral("Do you want to abort the print jobs?");
    }
}

bool tPrintManager::CanExit(int kind)
{
    // The jobs are taken out of the list while the user is asked, so that a job ending in
    // the meantime is not deleted under this call; they are joined or put back after.
    std::vector<TJob> jobs;
    {
        std::lock_guard lock(m_listLock);
        jobs.swap(m_jobs);
    }
    // Jobs that have already ended are joined without asking the user. A Reap still queued for one
    // of them finds no entry and returns.
    std::erase_if(jobs, [](TJob &job) {
        if (!job.thread->isFinished())
            return false;
        job.thread->wait();
        return true;
    });
    if (jobs.empty())
        return true;
    for (TJob &job : jobs)
        job.thread->Pause();
    const QString text = ConfirmText(kind, int(jobs.size()));
    const bool abort = m_confirm ? m_confirm(text)
                                 : Notifier().Ask(QStringLiteral("Confirm"), text) == INotifier::Answer::Yes;
    if (abort) {
        // Every job is told first: a job waiting for the printer behind a paused one must
        // not be joined before the one holding it has stopped.
        for (TJob &job : jobs)
            job.thread->Terminate();
        for (TJob &job : jobs) {
            job.thread->Resume();
            job.thread->wait();
        }
        return true;
    }
    for (TJob &job : jobs)
        job.thread->Resume();
    std::lock_guard lock(m_listLock);
    for (TJob &job : jobs)
        m_jobs.push_back(std::move(job));
    return false;
}

// The list is emptied first, so a Reap still queued finds nothing and OnJobEnded is called for
// these jobs from here instead.
void tPrintManager::WaitForJobs()
{
    std::vector<TJob> jobs;
    {
        std::lock_guard lock(m_listLock);
        jobs.swap(m_jobs);
    }
    for (TJob &job : jobs) {
        job.thread->wait();
        if (OnJobEnded)
            OnJobEnded(job.thread->FailureText());
    }
}
