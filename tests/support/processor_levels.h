#pragma once

// Runs of a kernel at every processor level this machine supports (scalar, AVX2, AVX-512),
// so that the forms it would not choose by itself are tested on it too.

#include "platform/parallel/processor_level.h"

#include <utility>
#include <vector>

// The levels up to the machine's, from scalar up.
inline std::vector<processor::TLevel> SupportedProcessorLevels()
{
    std::vector<processor::TLevel> levels;
    for (int l = 0; l <= int(processor::Supported()); ++l)
        levels.push_back(processor::TLevel(l));
    return levels;
}

// f() at each supported level, with the level it ran at.
template <class F>
auto AtEveryProcessorLevel(F &&f)
{
    std::vector<std::pair<processor::TLevel, decltype(f())>> results;
    for (const processor::TLevel level : SupportedProcessorLevels()) {
        const processor::ScopedProcessorLevel scoped(level);
        results.emplace_back(level, f());
    }
    return results;
}
