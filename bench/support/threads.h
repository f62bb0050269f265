#pragma once

// The benchmarks of the data-parallel kernels run on one thread and on all of them (every core,
// or the cap of CQ_THREADS): the argument "threads" of each run.

#include "platform/parallel/parallel.h"

#include <benchmark/benchmark.h>

inline void OneAndAllThreads(benchmark::internal::Benchmark *b)
{
    b->ArgName("threads")->Arg(1);
    if (const int all = parallel::ConfiguredThreadCount(); all > 1)
        b->Arg(all);
}

// The cap for the run: `const parallel::ScopedThreadCount threads(ThreadsOf(state));`
inline int ThreadsOf(const benchmark::State &state)
{
    return int(state.range(0));
}
