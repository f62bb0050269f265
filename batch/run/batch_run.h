#pragma once

// The batch run of one layout: it steps the layout's plots through the data files and, at
// each iteration, prints the layout, saves it under a numbered name, collects the tracked
// values into a text file and a workbook, saves the tracking pictures and saves the layout
// as a numbered presentation. The run window drives it; tests and benchmarks drive it
// directly. Everything runs on the user-interface thread.
//
// The run never blocks on its own: the wait for the print queue goes through an injected
// clock, the breathing step through the notifier's ProcessPendingEvents, and messages and
// overwrite questions through the notifier.
//
// Outputs are complete at every ending (finished, cancelled while running or paused,
// stopped by an error, its layout closed): the text file and the workbooks are kept in
// memory and written then, each to a temporary file renamed over the old one.

#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class IBaseLayout;
class IPrintLayout;
class ILayoutWithFcsFiles;
class TBatchProcessItem;
class TBatchTrackColl;
class TBatchTrackItem;
class TBatchTrackStatItem;
class TPptConvertSettings;
class XlsxWorkbook;
class QVariant;

// Time as the print-queue wait sees it.
class IBatchClock
{
public:
    virtual ~IBatchClock() = default;
    virtual qint64 NowMs() = 0;
    // Lets ms pass; the program's clock sleeps in short slices and handles events between them.
    virtual void Wait(int ms) = 0;
};

// The program's clock: a monotonic timer, waiting in slices of 50 ms while the notifier
// processes pending events.
class TSteadyBatchClock : public IBatchClock
{
public:
    TSteadyBatchClock();
    qint64 NowMs() override;
    void Wait(int ms) override;

private:
    qint64 m_start;
};

struct TBatchRunServices
{
    // Not owned; the steady clock when null.
    IBatchClock *clock = nullptr;
    // The number of jobs in the print manager's queue; none when unset.
    std::function<int()> queuedPrintJobs;
    // Asked once while preparing a column-mode workbook for its file; empty for Cancel.
    std::function<QString()> chooseColumnWorkbook;
    // Writes the presentation to settings.fileName and lists the temporary files it made;
    // the layout's pages as a slide deck when unset.
    std::function<void(const TPptConvertSettings &settings, QStringList &temporaryFiles)> savePresentation;
    // Numbers in the text file use this locale's decimal separator.
    QLocale numberLocale = QLocale::system();
};

class TBatchRun
{
public:
    static constexpr int kQueueLimit = 10;
    static constexpr int kQueueWaitStepMs = 1000;
    static constexpr int kQueueWaitMaxMs = 15000;

    // The tracking list is the layout's own; the run copies it while preparing.
    TBatchRun(IBaseLayout &layout, TBatchTrackColl &tracking, TBatchRunServices services = {});
    ~TBatchRun();
    TBatchRun(const TBatchRun &) = delete;
    TBatchRun &operator=(const TBatchRun &) = delete;

    // The run's own copy of the settings.
    void SetBatchProcessItem(const TBatchProcessItem &item);
    TBatchProcessItem &Item() { return *m_item; }

    // Prepares the outputs (header line, workbooks). False when a step failed: the status
    // says why and Continue stays disabled; the run never starts.
    bool Prepare();
    // Runs iterations until the run is over, pauses (ConfirmEveryIter) or stops on an error.
    void RunIterations();
    // Cancel: while running the loop ends after the iteration in hand; otherwise the run
    // ends now (outputs written) and the window hides.
    void Cancel();
    // The layout is closing: cancels as above. True when the run has ended, false when the
    // iteration in hand must end first (OnOver follows).
    bool LayoutClosing();

    int Iteration() const { return m_iteration; }
    int Gauge() const { return m_gauge; }
    QString Status() const { return m_status; }
    // The status was an error message (the window widens and wraps its label).
    bool StatusIsError() const { return m_statusIsError; }
    bool ContinueEnabled() const { return m_continueEnabled; }
    bool IsRunning() const { return m_running; }
    bool IsCancelled() const { return m_cancelled; }
    // Outputs written; no further iteration.
    bool HasEnded() const { return m_ended; }
    // The window is to hide.
    bool IsHidden() const { return m_hidden; }

    // Called whenever gauge, status or Continue changed, and once when the window is to hide.
    std::function<void()> OnChanged;
    std::function<void()> OnHide;

    // File names of the iteration in hand.
    QString MakeLayoutFileName() const;
    QString MakePresentationFileName() const;
    QString WorkbookOfIteration() const;
    QString ReportPath() const;

private:
    struct Value;

    void Changed();
    void SetStatus(const QString &text, bool isError = false);
    // Status, error dialog (unless suppressed), and the iteration counts as failed.
    void Fail(const QString &message, bool dialog = true);
    void PrintStep();
    void SaveLayoutStep();
    void TrackStep();
    void PresentationStep();
    void IncrementStep();
    bool AskOverwrite(const QString &question, bool &yesToAll);
    // The item's value in this iteration, read once; failures reported once.
    const Value &ValueOf(TBatchTrackStatItem &item);
    QString TextOf(const QVariant &value) const;
    void WriteCell(XlsxWorkbook &book, int sheet, const QString &cell, TBatchTrackItem &item);
    // Writes the text file and the workbooks once; false when one could not be written.
    bool WriteOutputs();
    void End();

    IBaseLayout &m_layout;
    TBatchTrackColl &m_liveTracking;
    TBatchRunServices m_services;
    std::unique_ptr<IBatchClock> m_ownClock;
    std::unique_ptr<TBatchProcessItem> m_item;
    std::unique_ptr<TBatchTrackColl> m_tracking; // the run's copy
    // The value items valid while preparing: the columns of the whole run.
    std::vector<TBatchTrackStatItem *> m_columns;
    std::vector<std::pair<TBatchTrackStatItem *, std::unique_ptr<Value>>> m_values;

    bool m_writeText = false;
    QStringList m_textLines;
    std::unique_ptr<XlsxWorkbook> m_columnBook;
    QString m_columnBookFile;
    std::unique_ptr<XlsxWorkbook> m_reportBook;

    int m_iteration = 1;
    int m_gauge = 0;
    QString m_status = QStringLiteral("Status");
    bool m_statusIsError = false;
    bool m_continueEnabled = true;
    bool m_prepared = false;
    bool m_running = false;
    bool m_cancelled = false;
    bool m_error = false;
    bool m_ended = false;
    bool m_hidden = false;
    bool m_overwriteAllLayouts = false;
    bool m_overwriteAllPresentations = false;
};
