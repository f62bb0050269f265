/*
 * Keeps guarded address ranges in a fixed table of slots that a process-wide SIGBUS handler can
 * search without a lock. A TMappingGuard claims a slot and publishes its range; when a read in
 * that range raises the signal, the handler puts a zero page there, marks the slot and returns, so
 * the read is repeated. The destructor frees the slot.
 */
#include "platform/storage/mapping_guard.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace
{

struct TRegion
{
    std::atomic<std::uintptr_t> begin{0}, end{0}; // end 0: a free slot
    std::atomic<bool> faulted{false};
    std::atomic<bool> used{false};
};

TRegion g_regions[TMappingGuard::kMaxGuards];
struct sigaction g_previous;
std::uintptr_t g_pageSize = 4096;

void PassOn(int signal, siginfo_t *info, void *context)
{
    if (g_previous.sa_flags & SA_SIGINFO) {
        g_previous.sa_sigaction(signal, info, context);
    } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(signal);
    } else {
        // The default action: the fault repeats once the handler is gone, and ends the program.
        struct sigaction standard = {};
        standard.sa_handler = SIG_DFL;
        sigemptyset(&standard.sa_mask);
        sigaction(signal, &standard, nullptr);
    }
}

// Only async-signal-safe work: atomics and one mmap of an anonymous page over the lost one.
void OnBusError(int signal, siginfo_t *info, void *context)
{
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (TRegion &region : g_regions) {
        const std::uintptr_t end = region.end.load(std::memory_order_acquire);
        if (end == 0 || address < region.begin.load(std::memory_order_relaxed) || address >= end)
            continue;
        // Rounded down to the start of the page: with pages of 4096 bytes, 0x5234 becomes 0x5000.
        // MAP_FIXED then replaces just that page, and the replacement remains after the guard is
        // gone, until the range is unmapped.
        void *page = reinterpret_cast<void *>(address & ~(g_pageSize - 1));
        if (mmap(page, g_pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
            region.faulted.store(true, std::memory_order_relaxed);
            return;
        }
    }
    PassOn(signal, info, context);
}

void InstallHandler()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // The page size is set before the handler is installed, because the handler uses it.
        const long pageSize = sysconf(_SC_PAGESIZE);
        if (pageSize > 0)
            g_pageSize = std::uintptr_t(pageSize);
        struct sigaction action = {};
        action.sa_sigaction = OnBusError;
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        sigaction(SIGBUS, &action, &g_previous);
    });
}

} // namespace

TMappingGuard::TMappingGuard(const void *begin, qint64 size)
{
    if (!begin || size <= 0)
        return;
    InstallHandler();
    for (int i = 0; i < kMaxGuards; ++i) {
        bool expected = false;
        if (!g_regions[i].used.compare_exchange_strong(expected, true))
            continue;
        TRegion &region = g_regions[i];
        region.faulted.store(false, std::memory_order_relaxed);
        region.begin.store(reinterpret_cast<std::uintptr_t>(begin), std::memory_order_relaxed);
        // Stored last, with release: a handler that sees the new end also sees the begin that
        // belongs to it.
        region.end.store(reinterpret_cast<std::uintptr_t>(begin) + std::uintptr_t(size), std::memory_order_release);
        m_slot = i;
        return;
    }
}

TMappingGuard::~TMappingGuard()
{
    if (m_slot < 0)
        return;
    TRegion &region = g_regions[m_slot];
    // The range is withdrawn before the slot is offered again; the other way round, this store
    // could wipe out the end a new guard has just set.
    region.end.store(0, std::memory_order_release);
    region.used.store(false, std::memory_order_release);
}

// Tells only about reads already made, so ask after using the bytes. An inactive guard gives
// false.
bool TMappingGuard::Faulted() const
{
    return m_slot >= 0 && g_regions[m_slot].faulted.load(std::memory_order_relaxed);
}
