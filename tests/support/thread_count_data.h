#pragma once

// What the thread-count comparisons of the data-parallel kernels run on: a generated file of
// 3,000,000 events, whose blocks of events end inside the data and whose last block is shorter
// than the others, and the real instrument files.

#include "platform/parallel/parallel.h"

#include <QByteArray>
#include <QStringList>

#include <utility>

inline constexpr int kGeneratedEvents = 3'000'000;
static_assert(kGeneratedEvents % parallel::kEventBlock != 0);

// The generated file's bytes (built once): six 16-bit integer parameters, two populations.
// P1, P2 lin 1024; P3 4-decade log 1024; P4 lin 65536 ("0,0", read on log gate axes through
// the log table); P5 lin 256; P6 3-decade log 4096.
const QByteArray &GeneratedFcsBytes();

// Paths of real files of every kind in the test data (16-bit and 32-bit integers, floats,
// more than one block of events and fewer).
QStringList RealFcsFiles();

// f() with one thread and with eight.
template <class F>
auto WithOneAndEightThreads(F &&f)
{
    auto one = [&] {
        const parallel::ScopedThreadCount threads(1);
        return f();
    }();
    auto eight = [&] {
        const parallel::ScopedThreadCount threads(8);
        return f();
    }();
    return std::pair{std::move(one), std::move(eight)};
}
