#pragma once

// Data-parallel loops over the events of a data file, on oneTBB. A loop runs inside the call
// (fork-join): it returns when every range is done, and the objects of the model are only ever
// touched by the thread that called it.
//
// The events 0..count-1 are cut into blocks of a fixed size that does not depend on the thread
// count; a body is handed a run of whole blocks (first at a block start, last at a block end or
// at count). A kernel whose result does not depend on how the runs are cut - independent writes
// per event, or partial results merged exactly, such as integer counts - thereby gives the same
// result for any thread count, one thread included.

// Qt's keyword macro "emit" is a member name in oneTBB's headers.
#pragma push_macro("emit")
#undef emit
#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/enumerable_thread_specific.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_arena.h>
#pragma pop_macro("emit")

#include <algorithm>
#include <cstdint>

namespace parallel
{

// Events per block: a multiple of 64, so that no word of a membership bit set is shared by two
// blocks, and small enough that files of a few thousand events still spread.
inline constexpr int64_t kEventBlock = 4096;

// The number of threads a loop may use: the environment variable CQ_THREADS when it holds a
// positive number (benchmarks and tests), else the setting "global options"/"threads" when
// positive, else every core the process may run on.
int ConfiguredThreadCount();
// ConfiguredThreadCount() as read on first use, or the cap of a live ScopedThreadCount.
int ThreadCount();

// While it lives, ThreadCount() gives `threads` (at least 1); the previous cap comes back after.
class ScopedThreadCount
{
public:
    explicit ScopedThreadCount(int threads);
    ~ScopedThreadCount();
    ScopedThreadCount(const ScopedThreadCount &) = delete;
    ScopedThreadCount &operator=(const ScopedThreadCount &) = delete;

private:
    int m_previous;
};

namespace detail
{
// The threads for `count` events: the cap, at most one per two blocks and at most maxThreads.
int ThreadsFor(int64_t count, int64_t blockSize, int maxThreads);
// An arena of that many slots, kept for the process.
tbb::task_arena &Arena(int threads);
} // namespace detail

// Calls body(first, last) for runs of whole blocks of blockSize events covering 0..count-1, on
// up to maxThreads threads (0: no limit beyond ThreadCount()).
template <class Body>
void ForEachRange(int64_t count, int64_t blockSize, Body &&body, int maxThreads = 0)
{
    if (count <= 0)
        return;
    const int threads = detail::ThreadsFor(count, blockSize, maxThreads);
    if (threads <= 1) {
        body(int64_t(0), count);
        return;
    }
    const int64_t blocks = (count + blockSize - 1) / blockSize;
    detail::Arena(threads).execute([&] {
        tbb::parallel_for(tbb::blocked_range<int64_t>(0, blocks), [&](const tbb::blocked_range<int64_t> &r) {
            body(r.begin() * blockSize, std::min(r.end() * blockSize, count));
        });
    });
}

// As ForEachRange, with a scratch object of the thread for each run: body(local, first, last).
// Each thread's object is made by make() when it first needs one; after the loop merge(local)
// is called for every object made, one after the other on the calling thread, in no
// particular order - merge must give the same result in any order (sums of integers do).
template <class Make, class Body, class Merge>
void ForEachRangeWithLocal(int64_t count, int64_t blockSize, Make &&make, Body &&body, Merge &&merge,
                           int maxThreads = 0)
{
    if (count <= 0)
        return;
    const int threads = detail::ThreadsFor(count, blockSize, maxThreads);
    if (threads <= 1) {
        auto local = make();
        body(local, int64_t(0), count);
        merge(local);
        return;
    }
    using Local = decltype(make());
    const int64_t blocks = (count + blockSize - 1) / blockSize;
    tbb::enumerable_thread_specific<Local> locals([&] { return make(); });
    detail::Arena(threads).execute([&] {
        tbb::parallel_for(tbb::blocked_range<int64_t>(0, blocks), [&](const tbb::blocked_range<int64_t> &r) {
            body(locals.local(), r.begin() * blockSize, std::min(r.end() * blockSize, count));
        });
    });
    for (Local &local : locals)
        merge(local);
}

// Calls body(i) for i in 0..count-1, each call a task of its own, on up to ThreadCount()
// threads; with one thread, in order on the calling thread. The calls may themselves run the
// loops above.
template <class Body>
void ForEachTask(int64_t count, Body &&body)
{
    const int threads = int(std::min<int64_t>(ThreadCount(), count));
    if (threads <= 1) {
        for (int64_t i = 0; i < count; ++i)
            body(i);
        return;
    }
    // The arena of the whole cap, which the loops inside the tasks use too.
    detail::Arena(ThreadCount()).execute([&] {
        tbb::parallel_for(tbb::blocked_range<int64_t>(0, count, 1), [&](const tbb::blocked_range<int64_t> &r) {
            for (int64_t i = r.begin(); i < r.end(); ++i)
                body(i);
        });
    });
}

} // namespace parallel
