/*
 * Probes the processor once for its vector instruction sets and holds beside that result a cap
 * shared by the whole process; the level given to kernels is the lower of the two, compared as
 * integers. The cap is filled from the environment on first use, after which only
 * ScopedProcessorLevel replaces it. Nested scopes must end in reverse order, since each puts back
 * the cap it found.
 */
#include "platform/parallel/processor_level.h"

#include <QByteArray>

#include <algorithm>
#include <atomic>

namespace processor
{
namespace
{

struct TFeatures
{
    TLevel level = TLevel::Scalar;
    bool vbmi = false;
};

const TFeatures &Features()
{
    static const TFeatures features = [] {
        TFeatures f;
#if defined(__x86_64__) && defined(__GNUC__)
        __builtin_cpu_init();
        const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                            __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq");
        // The four AVX-512 sets count only together: a processor with avx512f but without avx512bw
        // gets Avx2, or Scalar if that is missing too.
        f.level = avx512 ? TLevel::Avx512 : __builtin_cpu_supports("avx2") ? TLevel::Avx2 : TLevel::Scalar;
        f.vbmi = avx512 && __builtin_cpu_supports("avx512vbmi");
#endif
        return f;
    }();
    return features;
}

int FromEnvironment()
{
    const QByteArray text = qgetenv("CQ_CPU_LEVEL").trimmed().toLower();
    if (text == "scalar")
        return int(TLevel::Scalar);
    if (text == "avx2")
        return int(TLevel::Avx2);
    // Unset or unknown text lands here as well; the highest level as cap lowers nothing.
    return int(TLevel::Avx512);
}

// The cap of the level; -1 until first asked.
std::atomic<int> &Cap()
{
    static std::atomic<int> cap{-1};
    return cap;
}

int CurrentCap()
{
    int cap = Cap().load(std::memory_order_relaxed);
    if (cap < 0) {
        cap = FromEnvironment();
        Cap().store(cap, std::memory_order_relaxed);
    }
    return cap;
}

} // namespace

TLevel Supported()
{
    return Features().level;
}

TLevel Level()
{
    return TLevel(std::min(int(Features().level), CurrentCap()));
}

bool HasVbmi()
{
    // The cap has no effect here: with Level() held at Scalar this still tells what the processor
    // has.
    return Features().vbmi;
}

// CurrentCap() reads the environment before the store below, so m_previous is never the -1 marker.
ScopedProcessorLevel::ScopedProcessorLevel(TLevel level)
    : m_previous(CurrentCap())
{
    Cap().store(int(level), std::memory_order_relaxed);
}

ScopedProcessorLevel::~ScopedProcessorLevel()
{
    Cap().store(m_previous, std::memory_order_relaxed);
}

const char *LevelName(TLevel level)
{
    switch (level) {
    case TLevel::Scalar: return "scalar";
    case TLevel::Avx2: return "avx2";
    case TLevel::Avx512: return "avx512";
    }
    return "?";
}

} // namespace processor
