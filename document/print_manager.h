#pragma once

// Printing: page files are laid out on the user-interface thread, then a print thread draws
// them on its own printer, once per copy, and deletes them. The print manager owns its
// threads: it keeps each until it has ended and been joined, and a mutex held for a whole
// job lets only one job print at a time. Pausing and aborting are flags that a thread
// checks between items and pages.
//
// Each job makes its own printer in its thread through the manager's factory, so nothing
// is shared between jobs but that mutex. Tests give a factory that prints to PDF files.

#include "foundation/options/printer_options.h"

#include <QObject>
#include <QThread>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class IPrintLayout;
class QPrinter;
class QPainter;
class TBasePrintJobInfo;
class tPrtImageManager;

// The printer of one job. Drawing, page breaks and the end go through it so that a job's
// course can be followed (the tests record it).
class TPrintTarget
{
public:
    explicit TPrintTarget(std::unique_ptr<QPrinter> printer);
    virtual ~TPrintTarget();

    QPrinter &Printer() { return *m_printer; }
    // Copy count 1, the title, the orientation, and the painter begun; false when the
    // printer refuses to start.
    virtual bool Begin(const QString &title, TPrinterOrientation orientation);
    QPainter &Painter() { return *m_painter; }
    virtual void NewPage();
    virtual void End();
    virtual void Abort();

private:
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
};

// Called on the print thread; returns the printer of a new job.
using TPrintTargetFactory = std::function<std::unique_ptr<TPrintTarget>()>;

// The system's printers: the one chosen last (Print Setup's "Change"), else the default.
class TSystemPrinters
{
public:
    void SetCurrentPrinter(const QString &name);
    QString CurrentPrinter() const;
    std::unique_ptr<TPrintTarget> MakeTarget() const;

private:
    mutable std::mutex m_mutex;
    QString m_name;
};

// Draws one page file into the printable area of the printer (see print_manager.cpp for
// the geometry).
void DrawPrintPage(QPainter &painter, QPrinter &printer, const tPrtImageManager &page);

class tprintthread : public QThread
{
    Q_OBJECT

public:
    tprintthread(const QStringList &pageFiles, int copies, std::mutex &jobLock, const TPrinterOptionsV2 &options,
                 TPrintTargetFactory factory);
    ~tprintthread() override;

    // Between items and pages the thread waits while paused.
    void Pause();
    void Resume();
    // The job stops at the next item or page; the document is aborted, not ended.
    void Terminate();
    bool TerminateRequested() const { return m_abort; }
    // Set when the printer could not start or a page could not be drawn.
    QString FailureText() const;

protected:
    void run() override;

private:
    // False when the job is to stop.
    bool GoOn();
    void PrintJob(TPrintTarget &target);
    void DeletePageFiles();

    const QStringList m_pageFiles;
    const int m_copies;
    std::mutex &m_jobLock;
    TPrinterOptionsV2 m_options;
    TPrintTargetFactory m_factory;

    std::atomic<bool> m_abort{false};
    std::mutex m_pauseMutex;
    std::condition_variable m_pauseChanged;
    bool m_paused = false;
    mutable std::mutex m_failureMutex;
    QString m_failure;
};

class tPrintManager : public QObject
{
    Q_OBJECT

public:
    // Lays out the pages of a job for a layout; false when aborted (the page files are then
    // already deleted).
    using TPreparePages = std::function<bool(IPrintLayout &layout, const TBasePrintJobInfo &job, QStringList &files)>;
    // Asked before running jobs are aborted; true for Abort, false for No.
    using TConfirmAbort = std::function<bool(const QString &text)>;

    explicit tPrintManager(TPrintTargetFactory factory, QObject *parent = nullptr);
    // Running jobs are aborted and joined.
    ~tPrintManager() override;

    void SetFactory(TPrintTargetFactory factory);
    // Without one the pages are laid out directly (PreparePagesDirectly).
    void SetPreparePages(TPreparePages prepare) { m_prepare = std::move(prepare); }
    // Without one the notifier is asked (Yes meaning Abort).
    void SetConfirmAbort(TConfirmAbort confirm) { m_confirm = std::move(confirm); }
    // Called on the user-interface thread after a job's thread ended and was joined, with
    // the thread's failure text (empty when it printed or was aborted).
    std::function<void(const QString &failure)> OnJobEnded;

    // Raises "Invalid sender passed to TMDIParent.PrintNewChild: not an IPrintLayout" for a
    // null layout. Lays out the pages, then starts a thread printing them.
    void Print(IPrintLayout *layout, const TBasePrintJobInfo &job);
    // Starts a thread for page files already laid out (they belong to the job from now on).
    void StartJob(const QStringList &pageFiles, const TPrinterOptionsV2 &options, int copies);

    int RunningJobCount() const;
    // kind 1 before exit, 2 from "Abort Print Jobs". True at once without jobs; otherwise the
    // jobs pause and the user is asked: Abort ends every job (true), No lets them go on (false).
    bool CanExit(int kind);
    static QString ConfirmText(int kind, int jobCount);
    // Waits for every job to end by itself (batch runs and tests).
    void WaitForJobs();

    // Lays out the job's pages through the layout's own page hook; false, with the files
    // deleted, when the layout was told to abort.
    static bool PreparePagesDirectly(IPrintLayout &layout, const TBasePrintJobInfo &job, QStringList &files);

private:
    struct TJob
    {
        int id;
        std::unique_ptr<tprintthread> thread;
    };
    void Reap(int id);

    TPrintTargetFactory m_factory;
    TPreparePages m_prepare;
    TConfirmAbort m_confirm;
    std::mutex m_jobLock; // held by a thread for its whole job
    mutable std::mutex m_listLock;
    std::vector<TJob> m_jobs;
    int m_nextId = 1;
};

// Deletes the files of a list that exist and empties the list.
void DeletePageFiles(QStringList &files);
