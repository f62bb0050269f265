#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

// Storage for event arrays and whole data files. Large blocks are aligned to 2 MB and
// offered to the kernel for transparent huge pages: a fresh 64 MB array then costs a few
// dozen page faults instead of 16,000, which on virtual machines is most of a load's time.
// Contents are uninitialised. Raises std::bad_alloc when the memory cannot be had.
void *AllocateLarge(std::size_t bytes);

struct LargeFree
{
    void operator()(void *p) const noexcept { std::free(p); }
};

template <class T> using LargeArray = std::unique_ptr<T[], LargeFree>;

template <class T> LargeArray<T> MakeLargeArray(std::size_t count)
{
    if (count > std::size_t(-1) / sizeof(T))
        throw std::bad_alloc();
    return LargeArray<T>(static_cast<T *>(AllocateLarge(count * sizeof(T))));
}
