#include "fcsdata/large_buffer.h"

#include <sys/mman.h>

namespace {
constexpr std::size_t kHugePage = std::size_t(2) << 20;
// Below this a huge page would mostly hold nothing.
constexpr std::size_t kHugeThreshold = std::size_t(4) << 20;
}

void *AllocateLarge(std::size_t bytes)
{
    if (bytes < kHugeThreshold) {
        void *p = std::malloc(bytes ? bytes : 1);
        if (!p)
            throw std::bad_alloc();
        return p;
    }
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void *p = nullptr;
    if (posix_memalign(&p, kHugePage, rounded) != 0 || !p)
        throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(p, rounded, MADV_HUGEPAGE); // a hint; without it the memory is merely slower to touch
#endif
    return p;
}
