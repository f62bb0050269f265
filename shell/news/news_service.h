#pragma once

#include "foundation/options/news_settings.h"
#include "platform/nntp/nntp_client.h"
#include "shell/news/posting_warning.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "shell/news/news_thread_tree.h"

// One chunk of fetched headers: the overview entries of the range from..to (inclusive).
struct TArticleChunk
{
    qint64 from = 0;
    qint64 to = 0;
    std::vector<nntp::OverviewEntry> entries;
};
Q_DECLARE_METATYPE(TArticleChunk)

// The numbers a refresh asks for: from..high in ranges of chunk + 1 numbers.
struct TFetchPlan
{
    qint64 from = 0;
    qint64 high = 0;
    qint64 chunk = 10;
};
// The first number to fetch after lastArticleId, kept within the group's low..high window
// and at most 1000 numbers below high; the chunk width clamped to 0..1000.
TFetchPlan PlanFetch(qint32 lastArticleId, qint32 newArticleChunk, qint64 low, qint64 high);

// Fetches the new headers of one group on its own connection. Each chunk is handed over
// under the thread's lock and announced by a queued signal; the thread then waits until the
// chunk was handled (Handled) or the fetch was cancelled.
class tGetArticleThread : public QThread
{
    Q_OBJECT
public:
    tGetArticleThread(QString host, QString group, qint32 lastArticleId, qint32 chunk, quint64 generation);
    ~tGetArticleThread() override;

    const QString host;
    const QString group;
    const quint64 generation;

    void Cancel();
    // The chunk announced last (taken once), for the user-interface thread.
    std::optional<TArticleChunk> TakeChunk();
    // Lets the thread go on to the next range.
    void Handled();
    bool Cancelled() const { return m_cancel.load(); }

signals:
    void ChunkReady();

protected:
    void run() override;

private:
    const qint32 m_lastArticleId;
    const qint32 m_chunk;
    std::atomic_bool m_cancel{false};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<TArticleChunk> m_ready;
    bool m_handled = false;
};

// Searches the cached headers of one group for conditions on subject and sender.
struct tSearchInstruction
{
    int Operator = 1;    // 0 match any, 1 match all
    int SearchField = 0; // 0 Subject, 1 Sender
    QString SearchText;
};

class TSearchMessages
{
public:
    TSearchMessages() { Conditions.emplace_back(); }

    QString Host;
    QString NewsGroup;
    tEZNews *EZNews = nullptr;
    std::vector<tSearchInstruction> Conditions;
    std::vector<tArticleHeader *> Results;
    std::function<void()> OnSearchDone;

    void Search();
    bool Matches(const tArticleHeader &header) const;
};

// The newsgroup reader at work on the live user options' news record: the refresh timer,
// background fetches, the article tree, article text, replies and posting. Copies of the
// record stay inert; only the record bound here is acted on.
class TNewsService : public QObject
{
    Q_OBJECT
public:
    explicit TNewsService(QObject *parent = nullptr);
    ~TNewsService() override;

    // Binds the live record (or none). Reports of fetches begun before are dropped from now
    // on; the timer is armed from the record and the attached tree rebuilt.
    void Bind(tEZNews *model);
    tEZNews *Model() const { return m_model; }
    quint64 Generation() const { return m_generation; }

    void SetUpdateInterval(float minutes);
    int TimerInterval() const { return m_timer.interval(); }
    bool TimerActive() const { return m_timer.isActive(); }

    void RefreshCurrentGroup();
    void RefreshAllGroups();
    void Refresh(const tNewsHost &host, const tNewsGroup &group);
    bool IsFetching(const QString &host, const QString &group) const;
    int RunningFetches() const { return int(m_threads.size()); }
    // Cancels every fetch and waits for the threads to end.
    void CancelFetches();

    // The tree shows the current group of the current host; none detaches.
    void AttachTree(TNewsThreadTree *tree);
    TNewsThreadTree *Tree() const { return m_tree; }
    void RebuildTree(int first = -1, int last = -1, bool clear = true);

    // Makes the group of the current host current (added when absent), starts its refresh
    // and rebuilds the tree. Without a current host raises "current host not set properly".
    void SetCurrentGroup(const QString &name);

    // Makes the header of the current group current and marks it read (none: no current
    // article); the article text is then asked for.
    void SetCurrentArticle(tArticleHeader *header);
    void SetCurrentArticleByIndex(qint32 number);

    // Network work on workers runs under a busy cursor, one per operation on its way.
    int PendingOperations() const { return m_pending; }

    // Runs on a worker: true when a connection to the current host succeeded.
    void TestConnection(std::function<void(bool ok)> done);
    // Runs on a worker: the text lines of the current group's current article, or an error
    // message. A result for an article that is no longer current is dropped.
    void GetArticleBody(std::function<void(const QStringList &lines, const QString &error)> done);

    nntp::OutgoingArticle NewMessage() const;
    // None without a current host, group or article. articleText: the current article's text.
    std::optional<nntp::OutgoingArticle> ReplyMessage(const QStringList &articleText) const;
    // Asks whether to post (the posting warning); its check box gives showAgain.
    TPostingWarning postingWarning;
    // False when the warning was answered No (nothing sent). Otherwise the post runs on a
    // worker and done gets an empty text on success or the error.
    bool PostMessage(const nntp::OutgoingArticle &article, std::function<void(const QString &error)> done);

    // Called when a merge added headers to the shown group.
    std::function<void()> onNewsArrived;
    // Called after the current article changed (read mark, focus).
    std::function<void()> onCurrentArticleChanged;

private:
    void OnChunk(tGetArticleThread *thread);
    void OnFinished(tGetArticleThread *thread);
    // Runs work on a worker thread and delivers its error text (empty: success) here; the
    // busy cursor shows until then.
    void RunOnWorker(std::function<QString()> work, std::function<void(const QString &error)> done);
    tNewsGroup *FindGroup(const QString &host, const QString &group) const;

    tEZNews *m_model = nullptr;
    quint64 m_generation = 0;
    QTimer m_timer;
    std::vector<tGetArticleThread *> m_threads;
    QSet<QString> m_fetching;
    QPointer<TNewsThreadTree> m_tree;
    std::shared_ptr<std::atomic_bool> m_workerCancel;
    std::vector<QThread *> m_workers;
    int m_pending = 0;
};

// A header made from an overview entry (new headers are unread).
void FillHeader(tArticleHeader &header, const nntp::OverviewEntry &entry);
