/*
 * Keeps a newsgroup model up to date from its servers. Each group being refreshed has a background
 * thread that fetches headers in chunks, while article texts, posts and connection tests run as
 * single jobs on worker threads. The threads work from copied names and numbers; their results
 * return by queued signals and are applied to the model on the service's own thread. Bind changes
 * the model and raises m_generation, by which late headers and texts for the earlier model are
 * recognised and dropped. Searching runs directly over the cached headers.
 */
#include "shell/news/news_service.h"

#include "shell/news/news_thread_tree.h"

#include <QApplication>
#include <cmath>

namespace {

// The separator keeps apart pairs that would otherwise join to the same text, such as "ab" with
// "c" and "a" with "bc".
QString FetchKey(const QString &host, const QString &group) { return host + QLatin1Char('\n') + group; }

} // namespace

void FillHeader(tArticleHeader &h, const nntp::OverviewEntry &e)
{
    h.Index = qint32(e.number);
    h.Subject = e.subject;
    h.From = e.from;
    h.Date = e.date;
    h.References = e.references;
    h.MessageID = e.messageId;
    h.Status = as_unread;
}

// Plans a fetch of at most the newest 1000 numbers. A last id of -1 or -2 starts from 0, and the
// largest of the start, low and high - 999 wins. With low 1 and high 5000, a last id of -1 gives
// 4001 and 4500 gives 4501. A last id of 5000 gives 5001, above high, so the loop in run does not
// start.
TFetchPlan PlanFetch(qint32 lastArticleId, qint32 newArticleChunk, qint64 low, qint64 high)
{
    TFetchPlan p;
    p.high = high;
    p.chunk = std::clamp<qint64>(newArticleChunk, 0, 1000);
    p.from = (lastArticleId == -2 || lastArticleId == -1) ? 0 : qint64(lastArticleId) + 1;
    p.from = std::max({p.from, low, high - 999});
    return p;
}

// ---- fetch thread ----

tGetArticleThread::tGetArticleThread(QString h, QString g, qint32 lastArticleId, qint32 chunk, quint64 gen)
    : host(std::move(h)), group(std::move(g)), generation(gen), m_lastArticleId(lastArticleId), m_chunk(chunk)
{
}

tGetArticleThread::~tGetArticleThread()
{
    Cancel();
    wait();
}

void tGetArticleThread::Cancel()
{
    m_cancel = true;
    // Taken after the flag is set: a worker that has just tested its wait condition holds the
    // mutex until it sleeps, so the notify cannot fall into that gap and be lost.
    const std::lock_guard lock(m_mutex);
    m_wake.notify_all();
}

std::optional<TArticleChunk> tGetArticleThread::TakeChunk()
{
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_ready, std::nullopt);
}

void tGetArticleThread::Handled()
{
    const std::lock_guard lock(m_mutex);
    m_handled = true;
    m_wake.notify_all();
}

// Hands over one chunk at a time: store it, signal, then sleep until OnChunk has called Handled or
// the fetch is cancelled. The next request goes out only after the last chunk has been dealt with.
void tGetArticleThread::run()
{
    try {
        nntp::Client client(host, &m_cancel);
        client.Connect();
        const nntp::GroupInfo info = client.Group(group);
        TFetchPlan plan = PlanFetch(m_lastArticleId, m_chunk, info.low, info.high);
        qint64 from = plan.from;
        while (plan.high > 0 && plan.high >= from && !m_cancel) {
            TArticleChunk chunk;
            chunk.from = from;
            // Both ends count, so a chunk setting of 100 asks for 101 numbers: 4001 to 4101, then
            // 4102 to 4202. A setting of 0 still moves on by one number each time.
            chunk.to = std::min(plan.high, from + plan.chunk);
            chunk.entries = client.Xover(chunk.from, chunk.to);
            from = chunk.to + 1;
            {
                // m_handled is cleared before the signal goes out; cleared afterwards, it could
                // wipe out a Handled that had already come, and the wait would go on. The inner
                // block frees the mutex, which TakeChunk needs.
                const std::lock_guard lock(m_mutex);
                m_ready = std::move(chunk);
                m_handled = false;
            }
            emit ChunkReady();
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_handled || m_cancel; });
        }
        if (!m_cancel)
            client.Quit();
    } catch (const Exception &) {
        // A network or protocol error ends the fetch quietly; reported chunks stay.
    }
}

// ---- search ----

void TSearchMessages::Search()
{
    if (!EZNews)
        throw Exception(QStringLiteral("Cannot search newsgroup if fEZNews is not assigned"));
    if (Host.isEmpty())
        throw Exception(QStringLiteral("Cannot search newsgroup if Host is not assigned"));
    if (NewsGroup.isEmpty())
        throw Exception(QStringLiteral("Cannot search newsgroup if NewsGroup is not assigned"));
    const int h = EZNews->IndexOfHost(Host);
    if (h < 0)
        throw Exception(Host + QStringLiteral(" not found in list of available News Servers"));
    tNewsHost &host = EZNews->Hostprop.Items(h);
    const int g = host.IndexOfGroup(NewsGroup);
    if (g < 0)
        throw Exception(NewsGroup + QStringLiteral(" not found in list of available newsgroups"));
    tNewsGroup &group = host.NewsGroupColl.Items(g);
    // Cleared only after the checks, so a search that throws keeps the earlier results. The
    // pointers lead into the group's own header collection and hold only as long as those items
    // do.
    Results.clear();
    for (int i = 0; i < group.ArticleHeaders.Count(); ++i)
        if (Matches(group.ArticleHeaders.Items(i)))
            Results.push_back(&group.ArticleHeaders.Items(i));
    if (OnSearchDone)
        OnSearchDone();
}

// Joins the conditions strictly from left to right: A, or B, and C means (A or B) and C. With A
// true and B and C false that gives false, where the usual precedence would give true. A blank
// text never matches, so it changes nothing under or and makes the result so far false under and.
// An empty list matches nothing.
bool TSearchMessages::Matches(const tArticleHeader &header) const
{
    bool result = false;
    for (size_t i = 0; i < Conditions.size(); ++i) {
        const tSearchInstruction &c = Conditions[i];
        const QString &field = c.SearchField == 1 ? header.From : header.Subject;
        const bool found = !c.SearchText.isEmpty() && field.toUpper().contains(c.SearchText.toUpper());
        if (i == 0)
            result = found;
        else if (c.Operator == 1)
            result = result && found;
        else
            result = result || found;
    }
    return result;
}

// ---- service ----

TNewsService::TNewsService(QObject *parent) : QObject(parent), m_workerCancel(std::make_shared<std::atomic_bool>(false))
{
    qRegisterMetaType<TArticleChunk>();
    connect(&m_timer, &QTimer::timeout, this, &TNewsService::RefreshAllGroups);
}

TNewsService::~TNewsService()
{
    CancelFetches();
    m_workerCancel->store(true);
    for (QThread *w : m_workers) {
        w->wait();
        delete w;
    }
    // Results still on their way are never delivered: their cursors go now.
    for (; m_pending > 0; --m_pending)
        QApplication::restoreOverrideCursor();
}

// Cancels every thread before joining the first, so they wind down side by side. Signals still
// queued from a deleted thread find it missing from m_threads and are ignored.
void TNewsService::CancelFetches()
{
    const auto threads = m_threads;
    for (tGetArticleThread *t : threads)
        t->Cancel();
    for (tGetArticleThread *t : threads) {
        t->wait();
        delete t;
    }
    m_threads.clear();
    m_fetching.clear();
}

// Puts another model in force, or none when null. m_fetching is emptied at once so that the same
// groups can be fetched for the new model, while the cancelled threads stay in m_threads until
// OnFinished collects them.
void TNewsService::Bind(tEZNews *model)
{
    ++m_generation;
    // Fetches for the record bound before report into nothing: cancel them. Their threads
    // end at their next wait; joining here never waits on a merge (merges run only here).
    for (tGetArticleThread *t : m_threads)
        t->Cancel();
    m_fetching.clear();
    m_model = model;
    m_timer.stop();
    if (m_model)
        SetUpdateInterval(m_model->UpdateInterval());
    if (m_tree) {
        m_tree->SetFonts(m_model);
        RebuildTree();
    }
}

// Stores the interval in the model as well. 1.5 minutes become 90000 milliseconds; 0 switches the
// automatic refresh off.
void TNewsService::SetUpdateInterval(float minutes)
{
    if (m_model)
        m_model->SetUpdateInterval(minutes);
    if (minutes != 0) {
        m_timer.setInterval(int(std::lround(double(minutes) * 1000.0 * 60.0)));
        m_timer.start();
    } else {
        m_timer.stop();
    }
}

tNewsGroup *TNewsService::FindGroup(const QString &host, const QString &group) const
{
    if (!m_model)
        return nullptr;
    for (int h = 0; h < m_model->Hostprop.Count(); ++h) {
        tNewsHost &nh = m_model->Hostprop.Items(h);
        if (nh.Name != host)
            continue;
        for (int g = 0; g < nh.NewsGroupColl.Count(); ++g)
            if (nh.NewsGroupColl.Items(g).Name == group)
                return &nh.NewsGroupColl.Items(g);
    }
    return nullptr;
}

bool TNewsService::IsFetching(const QString &host, const QString &group) const
{
    return m_fetching.contains(FetchKey(host, group));
}

void TNewsService::RefreshCurrentGroup()
{
    if (!m_model)
        return;
    tNewsHost *h = m_model->CurrentHost();
    tNewsGroup *g = h ? h->CurrentGroup() : nullptr;
    if (g)
        Refresh(*h, *g);
}

void TNewsService::RefreshAllGroups()
{
    if (!m_model)
        return;
    for (int h = 0; h < m_model->Hostprop.Count(); ++h) {
        const tNewsHost &host = m_model->Hostprop.Items(h);
        for (int g = 0; g < host.NewsGroupColl.Count(); ++g)
            Refresh(host, host.NewsGroupColl.Items(g));
    }
}

// A second request for a group is dropped while its fetch runs. The thread gets copies of what it
// needs, so it does not depend on the host and group objects afterwards.
void TNewsService::Refresh(const tNewsHost &host, const tNewsGroup &group)
{
    const QString key = FetchKey(host.Name, group.Name);
    if (m_fetching.contains(key))
        return;
    m_fetching.insert(key);
    auto *t = new tGetArticleThread(host.Name, group.Name, group.LastArticleID, group.NewArticleChunk, m_generation);
    connect(t, &tGetArticleThread::ChunkReady, this, [this, t] { OnChunk(t); }, Qt::QueuedConnection);
    connect(t, &QThread::finished, this, [this, t] { OnFinished(t); }, Qt::QueuedConnection);
    m_threads.push_back(t);
    t->start();
}

void TNewsService::OnChunk(tGetArticleThread *thread)
{
    // The thread may already be gone (cancelled and joined): only known threads are touched.
    if (std::find(m_threads.begin(), m_threads.end(), thread) == m_threads.end())
        return;
    const std::optional<TArticleChunk> taken = thread->TakeChunk();
    if (!taken) {
        thread->Handled();
        return;
    }
    const TArticleChunk &chunk = *taken;
    // A chunk for an earlier model, a cancelled thread or a group no longer found is dropped, but
    // Handled is still called below, or the thread would sleep until cancelled.
    tNewsGroup *group = thread->generation == m_generation && !thread->Cancelled()
                            ? FindGroup(thread->host, thread->group)
                            : nullptr;
    if (group) {
        tArticleHeaderColl headers;
        for (const auto &e : chunk.entries)
            FillHeader(headers.Add(), e);
        // first and last bound the headers the merge added: 40 before and 43 after give 40 to 42.
        // If none were added, last is 39, below first, and the tree is left alone.
        const int first = group->ArticleHeaders.Count();
        group->MergeHeaders(headers);
        // Moves to the end of the requested range even if the server listed fewer articles, so
        // missing numbers are not asked for again. The clamp keeps the value from going down and
        // within 32 bits.
        group->LastArticleID = qint32(std::clamp<qint64>(chunk.to, group->LastArticleID, INT32_MAX));
        const int last = group->ArticleHeaders.Count() - 1;
        if (last >= first && m_model) {
            tNewsHost *host = m_model->CurrentHost();
            if (host && host->Name == thread->host && host->CurrentGroup() == group) {
                if (m_tree)
                    m_tree->Rebuild(group, first, last, false);
                if (onNewsArrived)
                    onNewsArrived();
            }
        }
    }
    thread->Handled();
}

void TNewsService::OnFinished(tGetArticleThread *thread)
{
    const auto it = std::find(m_threads.begin(), m_threads.end(), thread);
    if (it == m_threads.end())
        return;
    m_threads.erase(it);
    // After a rebind the same key may already stand for a fetch of the new model, so only a thread
    // of the present generation removes it.
    if (thread->generation == m_generation)
        m_fetching.remove(FetchKey(thread->host, thread->group));
    // finished is emitted shortly before the thread has really ended, hence the wait before the
    // delete.
    thread->wait();
    delete thread;
}

void TNewsService::AttachTree(TNewsThreadTree *tree)
{
    if (m_tree && m_tree != tree)
        m_tree->Clear();
    m_tree = tree;
    if (m_tree) {
        m_tree->SetFonts(m_model);
        RebuildTree();
    }
}

void TNewsService::RebuildTree(int first, int last, bool clear)
{
    if (!m_tree)
        return;
    m_tree->Rebuild(m_model ? m_model->CurrentGroup() : nullptr, first, last, clear);
}

// The model's current group is set first because both later calls read it from there. The tree
// shows the cached headers straight away, and newer ones are added as their chunks come in.
void TNewsService::SetCurrentGroup(const QString &name)
{
    if (!m_model)
        throw Exception(QStringLiteral("current host not set properly"));
    m_model->SetCurrentGroup(name);
    RebuildTree();
    RefreshCurrentGroup();
}

// A null header marks nothing as read but still calls the callback, so the window can empty its
// text. The status is set before the repaint so that the thread is drawn with it.
void TNewsService::SetCurrentArticle(tArticleHeader *header)
{
    tNewsGroup *g = m_model ? m_model->CurrentGroup() : nullptr;
    if (!g)
        return;
    g->SetCurrentArticle(header);
    if (header) {
        header->Status = as_read;
        if (m_tree)
            m_tree->RepaintThread(m_tree->IndexOf(header));
    }
    if (onCurrentArticleChanged)
        onCurrentArticleChanged();
}

void TNewsService::SetCurrentArticleByIndex(qint32 number)
{
    tNewsGroup *g = m_model ? m_model->CurrentGroup() : nullptr;
    if (!m_model || !m_model->CurrentHost() || !g)
        throw Exception(
            QStringLiteral("Cannot change to article without setting current host and current newsgroup"));
    g->SetCurrentArticleByNumber(number);
    SetCurrentArticle(g->CurrentArticle());
}

// Runs work on a thread of its own, then done on the service's thread, with an empty text for
// success. work should hold copies of what it needs, since the model may be replaced while it
// runs.
void TNewsService::RunOnWorker(std::function<QString()> work, std::function<void(const QString &)> done)
{
    // The worker leaves its outcome under the job's lock; the user-interface thread reads it
    // when the worker has finished. The result always comes back, also after a rebind: the
    // cursor is restored and the window that asked learns the outcome (the callbacks check
    // what they still apply to).
    struct Job
    {
        std::mutex mutex;
        QString error;
    };
    auto job = std::make_shared<Job>();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    ++m_pending;
    QThread *w = QThread::create([work = std::move(work), job] {
        QString error;
        try {
            error = work();
        } catch (const Exception &e) {
            error = e.Message();
        }
        const std::lock_guard lock(job->mutex);
        job->error = error;
    });
    m_workers.push_back(w);
    connect(w, &QThread::finished, this, [this, w, job, done = std::move(done)] {
        const auto it = std::find(m_workers.begin(), m_workers.end(), w);
        if (it == m_workers.end())
            return;
        m_workers.erase(it);
        QString error;
        {
            const std::lock_guard lock(job->mutex);
            error = job->error;
        }
        const auto deliver = done; // deleting the worker ends this connection
        w->wait();
        delete w;
        --m_pending;
        // The cursor and the worker list are settled before the callback, which may show a
        // message, close its window or start another job.
        QApplication::restoreOverrideCursor();
        if (deliver)
            deliver(error);
    }, Qt::QueuedConnection);
    w->start();
}

void TNewsService::TestConnection(std::function<void(bool)> done)
{
    tNewsHost *h = m_model ? m_model->CurrentHost() : nullptr;
    if (!h)
        throw Exception(QStringLiteral("Cannot test connection when host is not set"));
    const QString host = h->Name;
    auto cancel = m_workerCancel;
    RunOnWorker(
        [host, cancel] {
            nntp::Client c(host, cancel.get());
            c.Connect();
            c.Quit();
            return QString();
        },
        [done](const QString &error) { done(error.isEmpty()); });
}

void TNewsService::GetArticleBody(std::function<void(const QStringList &, const QString &)> done)
{
    tNewsGroup *g = m_model ? m_model->CurrentGroup() : nullptr;
    tArticleHeader *a = g ? g->CurrentArticle() : nullptr;
    if (!a) {
        done({}, {});
        return;
    }
    // The group's own host, when set, wins over the current one. Names and number are copied here
    // so that the worker does not read the model.
    const QString host = g->Host.isEmpty() ? m_model->CurrentHost()->Name : g->Host;
    const QString group = g->Name;
    const qint32 number = a->Index;
    auto cancel = m_workerCancel;
    auto lines = std::make_shared<QStringList>();
    RunOnWorker(
        [host, group, number, cancel, lines] {
            nntp::Client c(host, cancel.get());
            c.Connect();
            c.Group(group);
            *lines = nntp::ArticleTextLines(c.Article(number));
            c.Quit();
            return QString();
        },
        [this, done, lines, group, number, gen = m_generation](const QString &error) {
            // The focus may have moved on, or the record been replaced, while the text was on
            // its way.
            tNewsGroup *now = m_model && gen == m_generation ? m_model->CurrentGroup() : nullptr;
            // A text no longer wanted is dropped without calling done. If article 10 was asked for
            // and 12 is current when it arrives, only the reply for 12 fills the window.
            if (!now || now->Name != group || now->CurrentArticleNumber() != number)
                return;
            done(*lines, error);
        });
}

nntp::OutgoingArticle TNewsService::NewMessage() const
{
    if (!m_model || m_model->UserEmail.isEmpty())
        throw Exception(QStringLiteral("Cannot prepare new email message with no User email address"));
    nntp::OutgoingArticle a;
    a.from = m_model->UserEmail;
    if (tNewsGroup *g = m_model->CurrentGroup())
        a.newsgroups = g->Name;
    return a;
}

// NewMessage throws when there is no model, so m_model can be used without a check after it. No
// current article gives an empty result, not an exception.
std::optional<nntp::OutgoingArticle> TNewsService::ReplyMessage(const QStringList &articleText) const
{
    nntp::OutgoingArticle a = NewMessage();
    tNewsGroup *g = m_model->CurrentHost() ? m_model->CurrentGroup() : nullptr;
    tArticleHeader *cur = g ? g->CurrentArticle() : nullptr;
    if (!cur)
        return std::nullopt;
    a.subject = cur->Subject.startsWith(QLatin1String("Re:")) || cur->Subject.startsWith(QLatin1String("re:"))
                    ? cur->Subject
                    : QStringLiteral("Re: ") + cur->Subject;
    a.references = cur->References + QStringLiteral(" <") + cur->MessageID + QLatin1Char('>');
    a.body << QStringLiteral(" ") << QStringLiteral(" ")
           << QStringLiteral("On ") + NewsShortDate(cur->Date) + QStringLiteral(", ") + cur->From +
                  QStringLiteral(" wrote:")
           << QString();
    // Takes copies because each line is changed. A line break inside an entry gets its own mark,
    // so that every line of the quote starts with one.
    for (QString line : articleText) {
        line.replace(QLatin1Char('\n'), QStringLiteral("\n> "));
        a.body << QStringLiteral("> ") + line;
    }
    return a;
}

// True means the post has been started; done reports the outcome later. False means the user
// declined, and done is then not called, so the caller must act on the return value.
bool TNewsService::PostMessage(const nntp::OutgoingArticle &article, std::function<void(const QString &)> done)
{
    tNewsHost *h = m_model ? m_model->CurrentHost() : nullptr;
    if (!h)
        throw Exception(QStringLiteral("Cannot send message when no host is set"));
    if (m_model->WarnBeforePosting && postingWarning) {
        bool showAgain = true;
        const bool post = postingWarning(showAgain);
        // Stored before the answer is looked at, so the wish not to be asked again holds after a
        // No as well.
        m_model->WarnBeforePosting = showAgain;
        if (!post)
            return false;
    }
    const QString host = h->Name;
    tNewsGroup *g = h->CurrentGroup();
    const QString group = g ? g->Name : article.newsgroups;
    auto cancel = m_workerCancel;
    RunOnWorker(
        [host, group, article, cancel] {
            nntp::Client c(host, cancel.get());
            c.Connect();
            c.Group(group);
            c.Post(article);
            c.Quit();
            return QString();
        },
        std::move(done));
    return true;
}
