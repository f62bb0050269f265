#include "platform/parallel/parallel.h"

#include "platform/settings/settings.h"

#include <QByteArray>

#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

namespace
{

int Cores()
{
    return std::max(tbb::this_task_arena::max_concurrency(), 1);
}

int Positive(const QByteArray &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

// 0 until the first loop asks.
std::atomic<int> &Cap()
{
    static std::atomic<int> cap{0};
    return cap;
}

} // namespace

namespace parallel
{

int ConfiguredThreadCount()
{
    if (const int fromEnvironment = Positive(qgetenv("CQ_THREADS")))
        return fromEnvironment;
    const int fromSetting = Settings().ReadInteger(QString::fromLatin1(SettingsKeys::GlobalOptions),
                                                   QString::fromLatin1(SettingsKeys::Threads), 0);
    return fromSetting > 0 ? fromSetting : Cores();
}

int ThreadCount()
{
    int cap = Cap().load(std::memory_order_relaxed);
    if (cap == 0) {
        cap = ConfiguredThreadCount();
        Cap().store(cap, std::memory_order_relaxed);
    }
    return cap;
}

ScopedThreadCount::ScopedThreadCount(int threads)
    : m_previous(ThreadCount())
{
    Cap().store(std::max(threads, 1), std::memory_order_relaxed);
}

ScopedThreadCount::~ScopedThreadCount()
{
    Cap().store(m_previous, std::memory_order_relaxed);
}

namespace detail
{

int ThreadsFor(int64_t count, int64_t blockSize, int maxThreads)
{
    // Two blocks a thread at least: handing a thread less work costs more than it saves.
    const int64_t blocks = (count + blockSize - 1) / blockSize;
    int64_t threads = std::min<int64_t>(ThreadCount(), (blocks + 1) / 2);
    if (maxThreads > 0)
        threads = std::min<int64_t>(threads, maxThreads);
    return int(std::max<int64_t>(threads, 1));
}

tbb::task_arena &Arena(int threads)
{
    // One arena per thread count asked for, made on first use; an arena keeps its worker slots
    // between loops, so a loop does not pay for setting them up.
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<tbb::task_arena>> arenas;
    const std::lock_guard lock(mutex);
    std::unique_ptr<tbb::task_arena> &arena = arenas[threads];
    if (!arena)
        arena = std::make_unique<tbb::task_arena>(threads);
    return *arena;
}

} // namespace detail
} // namespace parallel
