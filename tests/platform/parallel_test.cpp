/*
 * Checks the block-wise loops of the parallel layer and the rules that decide how many threads
 * they use. The loop tests set a cap on the threads, record what the callbacks were given, and
 * compare that with a plain serial pass or with the caller's own thread. The configuration test
 * writes a setting, then changes the environment variable, and asks for the resulting count. The
 * cap and the variable outlive a single call, so both are changed through scoped objects that put
 * the old value back when they end.
 */
#include "platform/parallel/parallel.h"

#include "platform/settings/settings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Sets or removes CQ_THREADS for the life of the object.
class ScopedEnvironment
{
public:
    // The initialiser list saves the old state before the body changes the variable. A null value
    // means the variable is removed, which differs from an empty text that is set.
    explicit ScopedEnvironment(const char *value)
        : m_had(qEnvironmentVariableIsSet("CQ_THREADS")), m_previous(qgetenv("CQ_THREADS"))
    {
        if (value)
            qputenv("CQ_THREADS", value);
        else
            qunsetenv("CQ_THREADS");
    }
    ~ScopedEnvironment()
    {
        // qgetenv gives an empty array for an unset variable and for an empty one, so the flag
        // decides whether to restore or remove.
        if (m_had)
            qputenv("CQ_THREADS", m_previous);
        else
            qunsetenv("CQ_THREADS");
    }

private:
    bool m_had;
    QByteArray m_previous;
};

struct TRange
{
    int64_t first, last;
};

// Returns the runs in the order in which the callbacks got the lock, so callers must not expect
// them to be sorted.
std::vector<TRange> Ranges(int64_t count, int64_t block, int threads)
{
    const parallel::ScopedThreadCount cap(threads);
    std::mutex mutex;
    std::vector<TRange> ranges;
    parallel::ForEachRange(count, block, [&](int64_t first, int64_t last) {
        // Callbacks may run on several threads at once, and push_back on a shared vector needs
        // exclusive access.
        const std::lock_guard lock(mutex);
        ranges.push_back({first, last});
    });
    return ranges;
}

} // namespace

// Every event is handed out once, in runs of whole blocks, whatever the thread count.
TEST(ParallelLoops, RangesCoverEveryEventOnceInWholeBlocks)
{
    for (int threads : {1, 3, 8}) {
        for (int64_t count : {int64_t(0), int64_t(1), int64_t(4095), int64_t(4096), int64_t(4097), int64_t(1'000'003)}) {
            const std::vector<TRange> ranges = Ranges(count, parallel::kEventBlock, threads);
            std::vector<int> seen(size_t(count), 0);
            for (const TRange &r : ranges) {
                // This also fixes the case of count 0: the loop may not call back even with the
                // empty range 0 to 0.
                ASSERT_LT(r.first, r.last);
                EXPECT_EQ(r.first % parallel::kEventBlock, 0);
                // Only the run that ends at count may stop inside a block.
                EXPECT_TRUE(r.last == count || r.last % parallel::kEventBlock == 0) << r.last;
                for (int64_t e = r.first; e < r.last; ++e)
                    ++seen[size_t(e)];
            }
            // Counting the entries equal to 1 finds both kinds of error: a skipped event leaves 0,
            // a repeated one gives 2 or more.
            EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), count) << threads << " threads, " << count;
        }
    }
}

TEST(ParallelLoops, OneThreadRunsTheWholeRangeOnTheCallingThread)
{
    const parallel::ScopedThreadCount cap(1);
    const std::thread::id caller = std::this_thread::get_id();
    int calls = 0;
    // Although the block is 64, a single call over 0 to 100'000 is expected, on this thread, so
    // the plain counter needs no lock.
    parallel::ForEachRange(100'000, 64, [&](int64_t first, int64_t last) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        EXPECT_EQ(first, 0);
        EXPECT_EQ(last, 100'000);
        ++calls;
    });
    EXPECT_EQ(calls, 1);
}

// Partial counts of the threads add up to the count of one pass; a cap of threads holds.
TEST(ParallelLoops, LocalsAreMergedAndTheThreadCapHolds)
{
    for (int threads : {1, 2, 8}) {
        const parallel::ScopedThreadCount cap(threads);
        std::atomic<int> running{0}, most{0};
        int merged = 0;
        int64_t total = 0;
        parallel::ForEachRangeWithLocal(
            2'000'000, 1024, [] { return int64_t(0); },
            [&](int64_t &local, int64_t first, int64_t last) {
                const int now = ++running;
                // Raises the maximum without a lock. A failed exchange reloads seen with the
                // stored value: with now = 3 and seen = 2, if another thread stores 4 first, seen
                // becomes 4 and the loop ends.
                for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
                }
                for (int64_t e = first; e < last; ++e)
                    local += e % 7;
                --running;
            },
            [&](int64_t local) {
                // total and merged are plain variables, so the test relies on merge calls that
                // never overlap.
                total += local;
                ++merged;
            });
        int64_t expected = 0;
        for (int64_t e = 0; e < 2'000'000; ++e)
            expected += e % 7;
        EXPECT_EQ(total, expected);
        EXPECT_GE(merged, 1);
        EXPECT_LE(most.load(), threads);
        EXPECT_LE(merged, threads);
    }
}

// The environment wins over the setting; a setting of 0 or none means every core; texts that
// are no positive number count as unset.
TEST(ParallelLoops, ThreadCountComesFromTheEnvironmentThenTheSetting)
{
    QTemporaryDir dir;
    const ScopedSettingsFile file(dir.filePath(QStringLiteral("settings.ini")));
    // The count for every core is asked from the code itself, with the variable removed and before
    // the cases write a setting, so the test fits any machine.
    const int cores = [] {
        const ScopedEnvironment none(nullptr);
        return parallel::ConfiguredThreadCount();
    }();
    EXPECT_GE(cores, 1);
    struct Case
    {
        const char *environment;
        int setting; // -1: no value
        int expected; // 0: every core
    } cases[] = {
        {nullptr, -1, 0}, {nullptr, 0, 0}, {nullptr, 5, 5}, {"3", 5, 3}, {" 2 ", -1, 2},
        {"0", 5, 5},      {"-4", -1, 0},   {"many", 6, 6},  {"", 7, 7},
    };
    for (const Case &c : cases) {
        {
            // The rows share one settings file, so a row without a setting has to delete what an
            // earlier row wrote. The block ends the object before the count is read.
            Settings settings;
            if (c.setting < 0)
                settings.DeleteValue(SettingsKeys::GlobalOptions, SettingsKeys::Threads);
            else
                settings.WriteInteger(SettingsKeys::GlobalOptions, SettingsKeys::Threads, c.setting);
            settings.Flush();
        }
        const ScopedEnvironment environment(c.environment);
        // For example "3" with setting 5 gives 3, while "0" with setting 5 falls back to 5, and
        // "-4" without a setting falls back to every core.
        EXPECT_EQ(parallel::ConfiguredThreadCount(), c.expected ? c.expected : cores)
            << (c.environment ? c.environment : "(unset)") << ", setting " << c.setting;
    }
}

TEST(ParallelLoops, ScopedThreadCountRestoresTheCap)
{
    const int before = parallel::ThreadCount();
    {
        const parallel::ScopedThreadCount cap(3);
        EXPECT_EQ(parallel::ThreadCount(), 3);
        {
            // A cap of 0 counts as one thread, not as no cap, and its end brings back the
            // enclosing cap of 3.
            const parallel::ScopedThreadCount none(0);
            EXPECT_EQ(parallel::ThreadCount(), 1);
        }
        EXPECT_EQ(parallel::ThreadCount(), 3);
    }
    EXPECT_EQ(parallel::ThreadCount(), before);
}
