#pragma once

// The instruction sets that the runtime-dispatched kernels may use. A kernel has a plain form
// and, on x86-64, forms for AVX2 and AVX-512; every form computes the same bits, so the level
// changes only the speed. The level is the widest the processor supports, lowered by the
// environment variable CQ_CPU_LEVEL ("scalar", "avx2", "avx512") or, in tests, by a live
// ScopedProcessorLevel: this is how the forms a machine does not choose by itself are tested
// on it.

namespace processor
{

enum class TLevel : int {
    Scalar = 0, // no vector form: the plain loops (which the compiler may still vectorise for x86-64)
    Avx2 = 1,
    Avx512 = 2, // AVX-512 F, BW, VL and DQ
};

// The widest level this processor (and the operating system's saving of its registers) supports.
TLevel Supported();
// The level the kernels use now: Supported(), lowered by CQ_CPU_LEVEL and by ScopedProcessorLevel.
TLevel Level();
// Kernels ask this: whether the forms of `level` may run.
inline bool Allows(TLevel level)
{
    return int(Level()) >= int(level);
}
// AVX-512 VBMI (byte permutations), which some kernels use beside the AVX-512 level.
bool HasVbmi();

// While it lives, Level() is `level`, or Supported() where that is lower; the previous cap
// comes back after.
class ScopedProcessorLevel
{
public:
    explicit ScopedProcessorLevel(TLevel level);
    ~ScopedProcessorLevel();
    ScopedProcessorLevel(const ScopedProcessorLevel &) = delete;
    ScopedProcessorLevel &operator=(const ScopedProcessorLevel &) = delete;

private:
    int m_previous;
};

// "scalar", "avx2", "avx512".
const char *LevelName(TLevel level);

} // namespace processor
